#pragma once
// The texts the precision thermometers share: probe standards and thermocouple types as their
// pages list them, the configuration strings sent before a measurement, unit commands and the
// reading rule of their replies.
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Longest value text believed; anything longer is a damaged or foreign reply.
inline constexpr std::size_t kMaxValueChars = 11;
// Longest configuration string the instruments take.
inline constexpr std::size_t kMaxConfigChars = 50;

// "IEC751", "US/JIS", "EN60751", "User Defined 1" ... "User Defined 20".
const std::vector<std::string>& prtStandards();
// "Off" followed by the PRT standards: the reference-junction standard list.
const std::vector<std::string>& junctionStandards();
// "B", "C", "D", "E", "J", "K", "N", "R", "S", "T".
const std::vector<std::string>& thermocoupleTypes();
const std::vector<std::string>& wireChoices();      // "3 wire", "4 wire"
const std::vector<std::string>& currentChoices();   // "Positive", "Negative", "Average"
const std::vector<std::string>& rootTwoChoices();   // "Off", "On"
const std::vector<std::string>& junctionModes();    // "Off", "Internal", "External"

// Position of `text` in `list`, or -1.
int indexIn(const std::vector<std::string>& list, std::string_view text);

struct PrtConfig {
  int standard = 0;   // 0-based in prtStandards()
  int wires = 1;      // 0: "3 wire", 1: "4 wire"
  int current = 0;    // 0 "+I", 1 "-I", 2 "AVE"
  int rootTwo = 0;    // 0 off, 1 on
};
struct TcConfig {
  int type = 4;       // 0-based in thermocoupleTypes(), "J"
  int mode = 1;       // 0 "OFF", 1 "INT", 2 "EXT"
  int standard = 0;   // 0-based in junctionStandards()
};

// "CONF:TEMP:RTD Pt100,<standard 1-based>,<wires>,<current>,<root 2>".
std::string prtConfigString(const PrtConfig& c);
// "CONF:TEMP:TC <type>,<mode>,<standard>"; with `zeroUnlessExternal` the standard is "0" unless
// the mode is external.
std::string tcConfigString(const TcConfig& c, bool zeroUnlessExternal);

// "C", "F", "K", "Probe" for unit codes 0..3; empty otherwise.
std::string unitText(int unitCode);
// "SENSE:TEMP:UNIT C\n" ... for codes 0..2, empty for probe output.
std::string unitCommand(int unitCode);

// The reply without a trailing CR and/or LF; nothing else is cut.
std::string_view withoutLineEnd(std::string_view reply);
// A value text as shown (user's decimal separator), or "-1000" when it is empty, not a number or
// longer than kMaxValueChars.
std::string valueOrInvalid(std::string_view text);
// The reading of a "MEASURE:CHANNEL?" or "FETCH" reply: the text after the first ",".
std::string readingAfterComma(std::string_view reply);

}  // namespace vantrel
