#include "devices/bridges/switchbox_bridges.h"

#include "devices/bridges/setting_values.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"

namespace vantrel {

namespace {

constexpr int kSkipDelayMs = 250;  // a row whose box cannot switch gives way to the next one

// Marks the enabled rows of a removed box invalid; true when the bridge must restart.
bool forgetBox(DeviceEngine& e, BridgeBoxes& boxes, const std::vector<BridgeRow>& rows, const std::string& caption) {
  const BoxInput* in1 = boxes.choices().input("1");
  const BoxInput* in2 = boxes.choices().input("2");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const BoxInput* in = rows[r].channel == 1 ? in1 : rows[r].channel == 2 ? in2 : nullptr;
    if (rows[r].boxPosition > 0 && in && in->master == caption && e.enabledFlags()[r])
      e.publish(static_cast<int>(r), kInvalidReading, "");
  }
  if (!boxes.forget(rows, caption)) return false;
  // Whatever was scheduled for the box's rows (a settling wait, say) must not run on.
  e.cancelScheduled();
  return true;
}

const std::vector<std::string> kFrontPanel = {"As set by user on front panel"};

std::vector<std::string> withFrontPanel(std::vector<std::string> choices) {
  choices.insert(choices.begin(), kFrontPanel.front());
  return choices;
}

}  // namespace

// --- Olvex-SB -----------------------------------------------------------------------------------

OlvexSB::OlvexSB() = default;

std::vector<BridgeRow> OlvexSB::rowsFor(std::string_view identity) const {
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
  for (std::size_t r = 0; r < rows && r < plan.size(); ++r) flags[r] = plan[r].channel <= 3;
  return flags;
}

void OlvexSB::begin() {
  boxes_.startBoxes();
  setChannels(rowsFor(""));
  Olvex::begin();
}

void OlvexSB::prepareRow(int row, std::function<void()> read) {
  boxes_.prepare(engine(), bridgeRows()[static_cast<std::size_t>(row)], row, std::move(read), [this, row] {
    engine().after(kSkipDelayMs, [this, row] { readRow(engine().nextEnabledRow(row)); });
  });
}

std::vector<SettingDescriptor> OlvexSB::settings() const {
  std::vector<SettingDescriptor> list = Olvex::settings();
  boxes_.appendSettings(list);
  return list;
}

bool OlvexSB::setSetting(const std::string& name, const std::string& value) {
  bool accepted = false;
  if (boxes_.setSetting(name, value, accepted)) return accepted;
  return Olvex::setSetting(name, value);
}

void OlvexSB::applySettings() {
  // A running bridge keeps its rows until the next Start.
  if (!engine().portOpen()) setChannels(rowsFor(engine().identity()));
}

void OlvexSB::relinkSwitchboxes() {
  boxes_.relink();
  applySettings();
  engine().notifyRowsChanged();
}

void OlvexSB::switchboxRemoved(const std::string& caption) {
  if (!forgetBox(engine(), boxes_, bridgeRows(), caption)) return;
  if (engine().portOpen()) engine().start();
  else applySettings();
}

// --- Dravik-SB ----------------------------------------------------------------------------------

DravikSB::DravikSB() : Dravik(bridgeInfo(kTitle, kTimerMs, 15000)) {}

std::vector<BridgeRow> DravikSB::rowsFor(int) const {
  std::vector<BridgeRow> rows;
  boxes_.appendRows(rows, 1);
  boxes_.appendRows(rows, 2);
  rows.push_back({"CHAN 3", 3, 0});
  return rows;
}

void DravikSB::begin() {
  boxes_.startBoxes();
  Dravik::begin();
}

void DravikSB::prepareRow(int row, std::function<void()> read) {
  const auto& rows = bridgeRows();
  const BridgeRow& plan = rows[static_cast<std::size_t>(row)];
  if (plan.boxPosition > 0) {
    int firstBoxRow = 0;
    while (firstBoxRow < static_cast<int>(rows.size()) && rows[firstBoxRow].boxPosition == 0) ++firstBoxRow;
    engine().log("F150Pointer " + std::to_string(row) + "  ChannelPointer " + std::to_string(plan.boxPosition) +
                 "  BsBeginAt " + std::to_string(firstBoxRow));
  }
  boxes_.prepare(engine(), plan, row, std::move(read), [this, row] {
    engine().after(kSkipDelayMs, [this, row] { readRow(engine().nextEnabledRow(row)); });
  });
}

void DravikSB::sendRead(int row) {
  const int channel = bridgeRows()[static_cast<std::size_t>(row)].channel;
  if (channel < 1 || channel > 2 || inputs_[channel - 1].function != "Volts") {
    Dravik::sendRead(row);
    return;
  }
  // A voltage reading: the input is switched to volts, left to settle, and whatever it said
  // meanwhile is discarded before the reading is asked for.
  const std::string k = std::to_string(channel);
  sendCommand("MEAS:VOLT" + k + "?");
  engine().after(kVoltageSettleMs, [this, k] {
    engine().purgeInput();
    sendCommand("MONITOR" + k + "? 500");
    expectReading();
  });
}

std::vector<SettingDescriptor> DravikSB::settings() const {
  using K = SettingDescriptor::Kind;
  std::vector<SettingDescriptor> list = Dravik::settings();
  for (int i = 0; i < 2; ++i) {
    const std::string ch = "Channel " + std::to_string(i + 1);
    const DravikInputSettings& s = inputs_[i];
    list.push_back({ch + " Function", ch + " function", K::Choice, {"Volts", "Ohms"}, s.function, true});
    list.push_back({ch + " Wires", ch + " wires", K::Choice, withFrontPanel({"3-wire", "4-wire"}), s.wires, true});
    list.push_back({ch + " Current", ch + " current", K::Choice, withFrontPanel({"Normal", "Root 2"}), s.current, true});
    list.push_back({ch + " Range", ch + " range", K::Choice, withFrontPanel({"0-115", "0-460", "0-500"}), s.range, true});
  }
  boxes_.appendSettings(list);
  return list;
}

bool DravikSB::setSetting(const std::string& name, const std::string& value) {
  bool accepted = false;
  if (boxes_.setSetting(name, value, accepted)) return accepted;
  for (int i = 0; i < 2; ++i) {
    const std::string ch = "Channel " + std::to_string(i + 1) + " ";
    if (!name.starts_with(ch)) continue;
    const std::string field = name.substr(ch.size());
    DravikInputSettings& s = inputs_[i];
    struct Field { const char* name; std::string DravikInputSettings::*member; std::vector<std::string> choices; };
    const Field fields[] = {{"Function", &DravikInputSettings::function, {"Volts", "Ohms"}},
                            {"Wires", &DravikInputSettings::wires, withFrontPanel({"3-wire", "4-wire"})},
                            {"Current", &DravikInputSettings::current, withFrontPanel({"Normal", "Root 2"})},
                            {"Range", &DravikInputSettings::range, withFrontPanel({"0-115", "0-460", "0-500"})}};
    for (const Field& f : fields) {
      if (field != f.name) continue;
      if (value.empty()) return true;  // "none" in a file: the setting keeps its value
      int index = 0;
      if (!setChoice(index, f.choices, value)) return false;
      s.*(f.member) = value;
      return true;
    }
    return false;
  }
  return Dravik::setSetting(name, value);
}

void DravikSB::applySettings() {
  if (!engine().portOpen()) setChannels(rowsFor(0));
}

void DravikSB::relinkSwitchboxes() {
  boxes_.relink();
  applySettings();
  engine().notifyRowsChanged();
}

void DravikSB::switchboxRemoved(const std::string& caption) {
  if (!forgetBox(engine(), boxes_, bridgeRows(), caption)) return;
  if (engine().portOpen()) engine().start();
  else applySettings();
}

}  // namespace vantrel
