#pragma once
// The channel rows of the precision thermometers and what each row means on the wire: which
// input it belongs to, which box channel it selects, which channel it configures and which it
// measures. Plain data, built from the box and expansion choices when the window starts.
#include <string>
#include <string_view>
#include <vector>

#include "devices/precision/switchbox.h"

namespace vantrel {

class SwitchboxChoices;

struct RowPlan {
  std::string name;         // "A0", "A12", "AS3"
  std::string input;        // "A" or "B"
  int boxPosition = 0;      // box channel the row selects (1..16), 0 for none
  std::string confChannel;  // channel of "CONF:CHAN": "A0", or "A1".."A4" for expansion rows
  std::string measured;     // channel of "MEASURE:CHANNEL?"
  int unitCode = 3;         // 0 Celsius, 1 Fahrenheit, 2 Kelvin, 3 probe output
};

struct RowOptions {
  int boxChannelsA = 0;             // 0 without a master box, 8, or 16 with a slave
  int boxChannelsB = 0;
  bool expansionOnly = false;       // "Only Expansion Card Fitted"
  bool expansionPlusBoxes = false;  // "Expansion plus Switchboxes"
};

// The most rows a member can have: 16 + 16 box rows and four expansion rows.
inline constexpr std::size_t kMaxPrecisionRows = 36;

std::vector<RowPlan> planRows(const RowOptions& options);
// The rows that read through the box with this caption: box rows of the inputs it is master of.
std::vector<std::size_t> rowsOnBox(const std::vector<RowPlan>& plans, const SwitchboxChoices& choices,
                                   const std::string& caption);

// Only "A1".."A16" and "B1".."B16" name a box channel; "AS1" contains an "A" but is an expansion
// row. Returns the channel number, or 0.
int boxChannelOfName(std::string_view name);

// Per-input PRT and thermocouple settings of the "Boxes" page.
struct InputSettings {
  std::string wires = "4 wire";          // "3 wire", "4 wire"
  std::string current = "Positive";      // "Positive", "Negative", "Average"
  std::string root2 = "Off";             // "Off", "On"
  std::string rjMode = "Internal";       // "Off", "Internal", "External"
  std::string rjStandard = "Off";        // "Off", then the PRT standards
};

const std::vector<std::string>& wiresChoices();
const std::vector<std::string>& currentChoices();
const std::vector<std::string>& root2Choices();
const std::vector<std::string>& rjModeChoices();
const std::vector<std::string>& rjStandardChoices();

// "CONF:TEMP:RTD Pt100,<standard>,<wires>,<current>,<root 2>" with the standard's 1-based
// position in the PRT standard list (1 when unknown).
std::string prtConfiguration(const std::string& standard, const InputSettings& s);
// "CONF:TEMP:TC <type>,<OFF|INT|EXT>,<standard index, 0 unless external>".
std::string tcConfiguration(const std::string& type, const InputSettings& s);

// The value of a MEASURE reply: the text after the first ",", "." as the user's decimal
// separator; "-1000" without a ",", for a text that is not a number or longer than 11 characters.
std::string parseMeasureReply(std::string_view reply);
// The value of a "FETCH:FRES?"/"FETCH:VOLT?" reply: the text after the first "," when the
// instrument names what it sends ("R,109.7312"), or the whole reply when it sends the bare number
// ("109.7312"), as SCPI instruments answer a FETCH. "-1000" as for a measurement.
std::string parseFetchReply(std::string_view reply);
// The number after a field marker ("T1=") up to the next blank or ","; "-1000" when missing or
// not a number.
std::string parseFieldValue(std::string_view reply, std::string_view marker);
// A whole reply (or its first ","-separated field) as a number; "-1000" otherwise.
std::string parsePlainValue(std::string_view reply);

}  // namespace vantrel
