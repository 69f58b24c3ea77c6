/*
 * Adds switchbox handling to the Olvex and Dravik bridges. forgetBridgeBox marks a removed box's
 * enabled rows invalid, then drops the box and cancels pending work. OlvexSB builds its rows from
 * the identity reply and starts with only channels up to 3 enabled. DravikSB builds box rows for
 * inputs 1 and 2, then CHAN 3. It reads a volts input with a switch-and-settle sequence and keeps
 * its per-input choices in a table whose settings follow the bridge's and the boxes'.
 */
#include "devices/bridges/switchbox_bridges.h"

#include <iterator>

#include "devices/bridges/setting_values.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"

namespace vantrel {

namespace {

// One per-input choice on the Dravik-SB page: the name suffix, the DravikInputSettings string it
// is stored in (reached through the pointer to member), and the texts it accepts.
struct InputField {
  const char* name;
  std::string DravikInputSettings::*member;
  std::vector<std::string> choices;
};

// The page's per-input lists; "As set by user on front panel" leaves the setting to the instrument.
const std::vector<InputField>& inputFields() {
  static const std::string kFrontPanel = "As set by user on front panel";
  static const std::vector<InputField> fields{
      {"Function", &DravikInputSettings::function, {"Volts", "Ohms"}},
      {"Wires", &DravikInputSettings::wires, {kFrontPanel, "3-wire", "4-wire"}},
      {"Current", &DravikInputSettings::current, {kFrontPanel, "Normal", "Root 2"}},
      {"Range", &DravikInputSettings::range, {kFrontPanel, "0-115", "0-460", "0-500"}}};
  return fields;
}

}  // namespace

bool forgetBridgeBox(DeviceEngine& e, BridgeBoxes& boxes, const std::vector<BridgeRow>& rows,
                     const std::string& caption) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A row is marked invalid only when all three hold: it sits on a box (boxPosition > 0), the
    // box input named by its channel number has this caption as master, and its enabled flag at
    // the same index is set.
    const BoxInput* in = boxes.choices().input(std::to_string(rows[r].channel));
    if (rows[r].boxPosition > 0 && in && in->master == caption && e.enabledFlags()[r])
      e.publish(static_cast<int>(r), kInvalidReading, "");
  }
  // When forget reports no change, nothing scheduled is touched and the caller is told no restart
  // is needed.
  if (!boxes.forget(rows, caption)) return false;
  e.cancelScheduled();
  return true;
}

// --- Olvex-SB -----------------------------------------------------------------------------------

std::vector<BridgeRow> OlvexSB::rowsFor(std::string_view identity) const {
  // Row order is channels 2 and 3, then the box rows of input 1, then, for a Varnek identity, ten
  // scanner rows CHAN 10 to CHAN 19 with box position 0.
  std::vector<BridgeRow> rows = channelRows({"CHAN 2", "CHAN 3"});
  boxes_.appendRows(rows, 1);
  if (identity.find("Varnek") != std::string_view::npos)
    for (int n = 10; n <= 19; ++n) rows.push_back({"CHAN " + std::to_string(n), n, 0});
  return rows;
}

std::vector<bool> OlvexSB::defaultEnabled(std::size_t rows) const {
  // Channels 2, 3 and 1 or every row of channel 1's boxes; scanner rows wait to be ticked.
  std::vector<bool> flags(rows, false);
  const auto& plan = bridgeRows();
  // Rows past the laid-out plan stay off, and so do the scanner rows CHAN 10 to CHAN 19, whose
  // channel is above 3.
  for (std::size_t r = 0; r < rows && r < plan.size(); ++r) flags[r] = plan[r].channel <= 3;
  return flags;
}

// --- Dravik-SB ----------------------------------------------------------------------------------

DravikSB::DravikSB() : WithSwitchboxes({"1", "2"}, bridgeInfo(kTitle, kTimerMs, 15000)) {}

// The scanner count is ignored: box rows of input 1, then box rows of input 2, then CHAN 3 with no
// box position.
std::vector<BridgeRow> DravikSB::rowsFor(int) const {
  std::vector<BridgeRow> rows;
  boxes_.appendRows(rows, 1);
  boxes_.appendRows(rows, 2);
  rows.push_back({"CHAN 3", 3, 0});
  return rows;
}

void DravikSB::prepareRow(int row, std::function<void()> read) {
  const auto& rows = bridgeRows();
  const BridgeRow& plan = rows[static_cast<std::size_t>(row)];
  if (plan.boxPosition > 0) {
    // For a box row only, this finds the index of the first row with a box position and logs it
    // beside the row index and box position. The switchbox preparation below still does the read.
    int firstBoxRow = 0;
    while (firstBoxRow < static_cast<int>(rows.size()) && rows[firstBoxRow].boxPosition == 0) ++firstBoxRow;
    engine().log("F150Pointer " + std::to_string(row) + "  ChannelPointer " + std::to_string(plan.boxPosition) +
                 "  BsBeginAt " + std::to_string(firstBoxRow));
  }
  WithSwitchboxes::prepareRow(row, std::move(read));
}

void DravikSB::sendRead(int row) {
  const int channel = bridgeRows()[static_cast<std::size_t>(row)].channel;
  // Rows outside channels 1 and 2, and inputs set to anything but Volts, take the plain Dravik
  // read.
  if (channel < 1 || channel > 2 || inputs_[channel - 1].function != "Volts") {
    Dravik::sendRead(row);
    return;
  }
  // A voltage reading: the input is switched to volts, left to settle, and whatever it said
  // meanwhile is discarded before the reading is asked for.
  const std::string k = std::to_string(channel);
  sendCommand("MEAS:VOLT" + k + "?");
  // The lambda holds this, so the instrument must still exist kVoltageSettleMs later.
  engine().after(kVoltageSettleMs, [this, k] {
    engine().purgeInput();
    sendCommand("MONITOR" + k + "? 500");
    expectReading();
  });
}

const SettingTable<DravikSB>& DravikSB::inputTable() {
  using R = SettingRow<DravikSB>;
  // Built once: two channels times four fields gives eight rows, such as "Channel 2 Range".
  // Setting "0-460" stores that text in inputs_[1].range. Setting "" is accepted and changes
  // nothing, while "0-999" is refused.
  static const SettingTable<DravikSB> table([] {
    std::vector<R> rows;
    for (int i = 0; i < 2; ++i) {
      const std::string ch = "Channel " + std::to_string(i + 1) + " ";
      for (const InputField& f : inputFields()) {
        auto member = f.member;
        rows.push_back(R{.name = ch + f.name, .kind = SettingDescriptor::Kind::Choice, .choices = f.choices,
                         .get = [i, member](const DravikSB& d) { return d.inputs_[i].*member; },
                         .set = keepingEmpty<DravikSB>(f.choices,
                                                       [i, member](DravikSB& d, const std::string& v) {
                                                         d.inputs_[i].*member = v;
                                                       }),
                         .openChoice = true});
      }
    }
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> DravikSB::settings() const {
  std::vector<SettingDescriptor> list = WithSwitchboxes::settings();
  std::vector<SettingDescriptor> inputs = inputTable().describe(*this);
  list.insert(list.end(), std::make_move_iterator(inputs.begin()), std::make_move_iterator(inputs.end()));
  return list;
}

bool DravikSB::setSetting(const std::string& name, const std::string& value) {
  // The input table is tried first; a name it takes never reaches the boxes or the plain bridge.
  return inputTable().set(*this, name, value) || WithSwitchboxes::setSetting(name, value);
}

}  // namespace vantrel
