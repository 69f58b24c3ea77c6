/*
 * Chooses which of two typed serial numbers the records carry, the page's taking precedence, and
 * builds the notice for when both are given and differ.
 */
#include "datalogger/reference_serial.h"

namespace vantrel {

namespace {

// Only spaces and tabs count as blank; a line feed or other whitespace counts as content.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::string ReferenceSerialOfRecords(const std::string& pageSerial, const std::string& rowSerial) {
  return blank(pageSerial) ? rowSerial : pageSerial;
}

std::string ReferenceSerialConflict(const std::string& pageSerial, const std::string& rowSerial) {
  if (blank(pageSerial) || blank(rowSerial) || pageSerial == rowSerial) return {};
  return "The reference's serial number is \"" + pageSerial + "\" on the Reference Standard page and \"" + rowSerial +
         "\" in its row of Units Under Test. The records carry \"" + pageSerial + "\".";
}

}  // namespace vantrel
