/*
 * Turns the switchbox and expansion choices into a precision thermometer's ordered row plan,
 * builds configuration commands from per-input settings, and parses the instrument's reply shapes
 * into display text. planRows puts input A's rows first, then B's, then any expansion rows. The
 * position of a row in that list is its row index. The choice lists are function-local statics
 * built on first use, and tcConfiguration sends a position within one of them. Each parser returns
 * kInvalidReading when the reply holds no acceptable number.
 */
#include "devices/precision/precision_rows.h"

#include <algorithm>

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/precision/switchbox_choices.h"

namespace vantrel {

namespace {

// With only the expansion card, one input gets five rows, name0 to name4, each configuring and
// measuring itself. Without a box it gets a single name0 row. With a box it gets one row per box
// channel, capped at Switchbox::kMaxChannels, each selecting its channel but configuring and
// measuring name0. Example: input B with 8 box channels gives B1 to B8, box positions 1 to 8, all
// measuring B0.
void inputRows(std::vector<RowPlan>& rows, const std::string& input, int boxChannels, bool expansionOnly) {
  if (expansionOnly) {
    for (int i = 0; i <= 4; ++i) {
      const std::string name = input + std::to_string(i);
      rows.push_back({name, input, 0, name, name, 3});
    }
    return;
  }
  const std::string zero = input + "0";
  if (boxChannels <= 0) {
    rows.push_back({zero, input, 0, zero, zero, 3});
    return;
  }
  const int count = std::min(boxChannels, Switchbox::kMaxChannels);
  for (int n = 1; n <= count; ++n) {
    const std::string name = input + std::to_string(n);
    rows.push_back({name, input, boxChannelOfName(name), zero, zero, 3});
  }
}

// Returns -1 when the value is absent; both callers clamp that to 0.
int indexIn(const std::vector<std::string>& list, const std::string& value) {
  auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool acceptable(std::string_view text) {
  // Longer texts are not readings the instrument sends; they would also overflow the grid.
  return !text.empty() && text.size() <= 11 && parseInstrumentFloat(text).has_value();
}

}  // namespace

std::vector<RowPlan> planRows(const RowOptions& o) {
  std::vector<RowPlan> rows;
  inputRows(rows, "A", o.boxChannelsA, o.expansionOnly);
  inputRows(rows, "B", o.boxChannelsB, o.expansionOnly);
  if (o.expansionPlusBoxes && !o.expansionOnly)
    for (int i = 1; i <= 4; ++i) {
      // Expansion inputs are configured and measured as the channel they are.
      const std::string channel = "A" + std::to_string(i);
      rows.push_back({"AS" + std::to_string(i), "A", 0, channel, channel, 0});
    }
  // Only the first row starts in Celsius (code 0), besides the expansion rows set above.
  if (!rows.empty()) rows.front().unitCode = 0;
  return rows;
}

int boxChannelOfName(std::string_view name) {
  // A1 gives 1 and A12 gives 12. AS1 fails the digit test, and B alone is too short, so both give
  // 0.
  if (name.size() < 2 || name.size() > 3 || (name[0] != 'A' && name[0] != 'B')) return 0;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  if (name[1] == '0') return 0;  // "A0", "A01"
  return n >= 1 && n <= Switchbox::kMaxChannels ? n : 0;
}

const std::vector<std::string>& wiresChoices() {
  static const std::vector<std::string> c = {"3 wire", "4 wire"};
  return c;
}
const std::vector<std::string>& currentChoices() {
  static const std::vector<std::string> c = {"Positive", "Negative", "Average"};
  return c;
}
const std::vector<std::string>& root2Choices() {
  static const std::vector<std::string> c = {"Off", "On"};
  return c;
}
const std::vector<std::string>& rjModeChoices() {
  static const std::vector<std::string> c = {"Off", "Internal", "External"};
  return c;
}
// Off sits at index 0, so a standard's index here is its 1-based position in prtStandards.
const std::vector<std::string>& rjStandardChoices() {
  static const std::vector<std::string> c = [] {
    std::vector<std::string> l = {"Off"};
    for (const auto& s : prtStandards()) l.push_back(s);
    return l;
  }();
  return c;
}

std::string prtConfiguration(const std::string& standard, const InputSettings& s) {
  // An unknown standard gives index -1, clamped to 0, so it is sent as 1; the third standard in
  // the list is sent as 3. Any current other than Negative or Average is sent as +I, and any
  // wiring other than 3 wire as 4.
  const int number = std::max(indexIn(prtStandards(), standard), 0) + 1;
  const char* current = s.current == "Negative" ? "-I" : s.current == "Average" ? "AVE" : "+I";
  return "CONF:TEMP:RTD Pt100," + std::to_string(number) + "," + (s.wires == "3 wire" ? "3" : "4") + "," + current +
         "," + (s.root2 == "On" ? "1" : "0");
}

std::string tcConfiguration(const std::string& type, const InputSettings& s) {
  const bool external = s.rjMode == "External";
  const char* mode = external ? "EXT" : s.rjMode == "Off" ? "OFF" : "INT";
  // Only an external junction sends a standard. The first PRT standard gives 1, while Off or an
  // unknown name gives 0. Any rjMode other than External or Off is sent as INT.
  const int standard = external ? std::max(indexIn(rjStandardChoices(), s.rjStandard), 0) : 0;
  return "CONF:TEMP:TC " + type + "," + mode + "," + std::to_string(standard);
}

std::string parseMeasureReply(std::string_view reply) {
  const auto comma = reply.find(',');
  if (comma == std::string_view::npos) return kInvalidReading;
  const std::string_view text = reply.substr(comma + 1);
  return acceptable(text) ? toUserDecimal(text) : std::string(kInvalidReading);
}

std::string parseFetchReply(std::string_view reply) {
  const auto comma = reply.find(',');
  const std::string_view text = comma == std::string_view::npos ? reply : reply.substr(comma + 1);
  return acceptable(text) ? toUserDecimal(text) : std::string(kInvalidReading);
}

std::string parseFieldValue(std::string_view reply, std::string_view marker) {
  const auto at = reply.find(marker);
  if (at == std::string_view::npos) return kInvalidReading;
  std::string_view text = reply.substr(at + marker.size());
  // Example: the reply T1=21.503,T2=20.1 with marker T1= leaves 21.503.
  text = text.substr(0, text.find_first_of(" ,;\t"));
  return acceptable(text) ? toUserDecimal(text) : std::string(kInvalidReading);
}

std::string parsePlainValue(std::string_view reply) {
  std::string_view text = reply.substr(0, reply.find(','));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return acceptable(text) ? toUserDecimal(text) : std::string(kInvalidReading);
}

std::vector<std::size_t> rowsOnBox(const std::vector<RowPlan>& plans, const SwitchboxChoices& choices,
                                   const std::string& caption) {
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < plans.size(); ++r) {
    const BoxInput* in = choices.input(plans[r].input);
    // Rows with box position 0, either an input's own row or an expansion row, never belong to a
    // box.
    if (plans[r].boxPosition > 0 && in && in->master == caption) rows.push_back(r);
  }
  return rows;
}

}  // namespace vantrel
