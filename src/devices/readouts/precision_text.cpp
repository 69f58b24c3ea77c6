/*
 * Maps unit codes to display texts and unit commands, and strips line ends before a reply goes to
 * the family's parsers.
 */
#include "devices/readouts/precision_text.h"

#include "devices/precision/precision_rows.h"

namespace vantrel {

std::string unitText(int unitCode) {
  static const char* const kTexts[] = {"C", "F", "K", "Probe"};
  // Codes below 0 or above 3 give an empty text.
  return unitCode >= 0 && unitCode < 4 ? kTexts[unitCode] : "";
}

std::string unitCommand(int unitCode) {
  static const char* const kCommands[] = {"SENSE:TEMP:UNIT C\n", "SENSE:TEMP:UNIT F\n", "SENSE:TEMP:UNIT K\n"};
  // Code 3, probe output, lies outside this table, so it yields no command.
  return unitCode >= 0 && unitCode < 3 ? kCommands[unitCode] : "";
}

std::string_view withoutLineEnd(std::string_view reply) {
  while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n')) reply.remove_suffix(1);
  return reply;
}

std::string readingAfterComma(std::string_view reply) { return parseMeasureReply(withoutLineEnd(reply)); }

std::string fetchedReading(std::string_view reply) { return parseFetchReply(withoutLineEnd(reply)); }

}  // namespace vantrel
