#include "devices/readouts/precision_text.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"

namespace vantrel {

const std::vector<std::string>& prtStandards() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l{"IEC751", "US/JIS", "EN60751"};
    for (int i = 1; i <= 20; ++i) l.push_back("User Defined " + std::to_string(i));
    return l;
  }();
  return list;
}

const std::vector<std::string>& junctionStandards() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l{"Off"};
    l.insert(l.end(), prtStandards().begin(), prtStandards().end());
    return l;
  }();
  return list;
}

const std::vector<std::string>& thermocoupleTypes() {
  static const std::vector<std::string> list{"B", "C", "D", "E", "J", "K", "N", "R", "S", "T"};
  return list;
}

const std::vector<std::string>& wireChoices() {
  static const std::vector<std::string> list{"3 wire", "4 wire"};
  return list;
}

const std::vector<std::string>& currentChoices() {
  static const std::vector<std::string> list{"Positive", "Negative", "Average"};
  return list;
}

const std::vector<std::string>& rootTwoChoices() {
  static const std::vector<std::string> list{"Off", "On"};
  return list;
}

const std::vector<std::string>& junctionModes() {
  static const std::vector<std::string> list{"Off", "Internal", "External"};
  return list;
}

int indexIn(const std::vector<std::string>& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

namespace {

// Out-of-range indexes (a damaged interface file) fall back to the list's first entry.
const std::string& entry(const std::vector<std::string>& list, int index) {
  return list[index >= 0 && index < static_cast<int>(list.size()) ? index : 0];
}

int clamped(int index, int count) { return index >= 0 && index < count ? index : 0; }

}  // namespace

std::string prtConfigString(const PrtConfig& c) {
  static const char* const kCurrents[] = {"+I", "-I", "AVE"};
  std::string s = "CONF:TEMP:RTD Pt100,";
  s += std::to_string(clamped(c.standard, static_cast<int>(prtStandards().size())) + 1);
  s += c.wires == 0 ? ",3," : ",4,";
  s += kCurrents[clamped(c.current, 3)];
  s += c.rootTwo == 1 ? ",1" : ",0";
  return s.substr(0, kMaxConfigChars);
}

std::string tcConfigString(const TcConfig& c, bool zeroUnlessExternal) {
  static const char* const kModes[] = {"OFF", "INT", "EXT"};
  const int mode = clamped(c.mode, 3);
  const int standard = zeroUnlessExternal && mode != 2 ? 0 : clamped(c.standard, static_cast<int>(junctionStandards().size()));
  std::string s = "CONF:TEMP:TC " + entry(thermocoupleTypes(), c.type) + "," + kModes[mode] + "," +
                  std::to_string(standard);
  return s.substr(0, kMaxConfigChars);
}

std::string unitText(int unitCode) {
  static const char* const kTexts[] = {"C", "F", "K", "Probe"};
  return unitCode >= 0 && unitCode < 4 ? kTexts[unitCode] : "";
}

std::string unitCommand(int unitCode) {
  static const char* const kCommands[] = {"SENSE:TEMP:UNIT C\n", "SENSE:TEMP:UNIT F\n", "SENSE:TEMP:UNIT K\n"};
  return unitCode >= 0 && unitCode < 3 ? kCommands[unitCode] : "";
}

std::string_view withoutLineEnd(std::string_view reply) {
  while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n')) reply.remove_suffix(1);
  return reply;
}

std::string valueOrInvalid(std::string_view text) {
  if (text.empty() || text.size() > kMaxValueChars || !parseInstrumentFloat(text)) return kInvalidReading;
  return toUserDecimal(text);
}

std::string readingAfterComma(std::string_view reply) {
  const auto comma = reply.find(',');
  if (comma == std::string_view::npos) return kInvalidReading;
  return valueOrInvalid(withoutLineEnd(reply.substr(comma + 1)));
}

}  // namespace vantrel
