#pragma once
// Switchboxes on a bridge's inputs (Olvex-SB, Dravik-SB). A bridge input with a master box reads
// one row per box channel ("CHAN 1-1" .. "CHAN 1-8", or to 16 with a slave box); before such a
// row is read its box channel is selected and the input left to settle, as a scheduled step that
// Start, Remove and Close cancel. Boxes are found by caption at each use, through the same
// directory and "Boxes" page rules as the precision thermometers.
#include <functional>
#include <string>
#include <vector>

#include "devices/bridges/bridge_common.h"
#include "devices/framework/instrument.h"
#include "devices/precision/switchbox_choices.h"
#include "devices/precision/switchbox_directory.h"

namespace vantrel {

class DeviceEngine;
template <class Owner>
class SettingTable;

class BridgeBoxes {
 public:
  static constexpr int kSettleMs = 1000;

  // `inputs`: the bridge channels that can carry boxes ("1", or "1" and "2").
  explicit BridgeBoxes(std::vector<std::string> inputs);

  SwitchboxChoices& choices() { return choices_; }
  const SwitchboxChoices& choices() const { return choices_; }
  void setDirectory(SwitchboxDirectory* directory) { directory_ = directory; }

  // The rows of bridge channel `channel`: "CHAN n" without a box, one row per box channel with one.
  void appendRows(std::vector<BridgeRow>& rows, int channel) const;
  // Opens the ports of the chosen boxes (the bridge's Start).
  void startBoxes() const;
  // Selects the row's box channel and schedules `read` after the settling time. A row whose box
  // is gone or cannot switch is marked invalid and `skip` runs instead: the input's present
  // sensor must not pass for the row's.
  void prepare(DeviceEngine& engine, const BridgeRow& row, int rowIndex, std::function<void()> read,
               std::function<void()> skip) const;
  // A box window is going: true when the bridge used or chose it (it then restarts).
  bool forget(const std::vector<BridgeRow>& rows, const std::string& caption);
  void relink();

  // Per input: "Channel n Master Switchbox Port", "... Kind", "Channel n Switchbox",
  // "Channel n Slave Switchbox".
  std::vector<SettingDescriptor> settings() const;
  // False when `name` is no box setting of these inputs or the value is refused.
  bool setSetting(const std::string& name, const std::string& value);

 private:
  static const SettingTable<BridgeBoxes>& settingTable();
  SwitchboxControl* boxOf(const BridgeRow& row) const;

  SwitchboxChoices choices_;
  SwitchboxDirectory* directory_ = nullptr;
};

}  // namespace vantrel
