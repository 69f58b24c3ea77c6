#pragma once
// The bridges with switchbox support: Olvex-SB (boxes on channel 1) and Dravik-SB (boxes on
// channels 1 and 2). Each is its plain bridge with box rows, the "Boxes" page choices, and a box
// switch with its settling time before every box row is read.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "devices/bridges/bridge_boxes.h"
#include "devices/bridges/dravik.h"
#include "devices/bridges/olvex.h"
#include "devices/framework/device_engine.h"

namespace vantrel {

// Marks the enabled rows of a removed box invalid and forgets it; true when the bridge must
// restart (whatever was scheduled for the box's rows is then cancelled).
bool forgetBridgeBox(DeviceEngine& engine, BridgeBoxes& boxes, const std::vector<BridgeRow>& rows,
                     const std::string& caption);

// A bridge with switchboxes on some of its channels: what both switchbox variants add to their
// plain bridge.
template <class Bridge>
class WithSwitchboxes : public Bridge, public SwitchboxUser {
 public:
  static constexpr int kSkipDelayMs = 250;  // a row whose box cannot switch gives way to the next

  template <class... Args>
  explicit WithSwitchboxes(std::vector<std::string> inputs, Args&&... args)
      : Bridge(std::forward<Args>(args)...), boxes_(std::move(inputs)) {}

  void begin() override {
    boxes_.startBoxes();
    rebuildRows();
    Bridge::begin();
  }
  // The bridge's own settings, then the boxes' (their names never meet).
  std::vector<SettingDescriptor> settings() const override {
    std::vector<SettingDescriptor> list = Bridge::settings();
    std::vector<SettingDescriptor> boxes = boxes_.settings();
    list.insert(list.end(), std::make_move_iterator(boxes.begin()), std::make_move_iterator(boxes.end()));
    return list;
  }
  bool setSetting(const std::string& name, const std::string& value) override {
    return boxes_.setSetting(name, value) || Bridge::setSetting(name, value);
  }
  void applySettings() override {
    // A running bridge keeps its rows until the next Start.
    if (!this->engine().portOpen()) rebuildRows();
  }

  void setSwitchboxDirectory(SwitchboxDirectory* directory) override { boxes_.setDirectory(directory); }
  SwitchboxChoices& switchboxChoices() override { return boxes_.choices(); }
  void relinkSwitchboxes() override {
    boxes_.relink();
    applySettings();
    this->engine().notifyRowsChanged();
  }
  void switchboxRemoved(const std::string& caption) override {
    if (!forgetBridgeBox(this->engine(), boxes_, this->bridgeRows(), caption)) return;
    if (this->engine().portOpen()) this->engine().start();
    else applySettings();
  }

 protected:
  virtual void rebuildRows() = 0;
  void prepareRow(int row, std::function<void()> read) override {
    boxes_.prepare(this->engine(), this->bridgeRows()[static_cast<std::size_t>(row)], row, std::move(read),
                   [this, row] {
                     this->engine().after(kSkipDelayMs, [this, row] { this->readRow(this->engine().nextEnabledRow(row)); });
                   });
  }

  BridgeBoxes boxes_;
};

class OlvexSB final : public WithSwitchboxes<Olvex> {
 public:
  OlvexSB() : WithSwitchboxes({"1"}) {}
  std::vector<bool> defaultEnabled(std::size_t rows) const override;

 protected:
  std::vector<BridgeRow> rowsFor(std::string_view identity) const override;
  void rebuildRows() override { setChannels(rowsFor(engine().identity())); }
};

// Per-input settings of the Dravik-SB page. Only the function changes what is sent; the others
// are kept for the file, their commands being the instrument's own business.
struct DravikInputSettings {
  std::string function = "Ohms";   // "Volts", "Ohms"
  std::string wires = "As set by user on front panel";
  std::string current = "As set by user on front panel";
  std::string range = "As set by user on front panel";
};

class DravikSB final : public WithSwitchboxes<Dravik> {
 public:
  static constexpr const char* kTitle = "Brenlow Dravik Precision Thermometer";
  static constexpr int kVoltageSettleMs = 1000;

  DravikSB();

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

 protected:
  bool asksForScanners() const override { return false; }
  std::vector<BridgeRow> rowsFor(int scanners) const override;
  void rebuildRows() override { setChannels(rowsFor(0)); }
  void prepareRow(int row, std::function<void()> read) override;
  void sendRead(int row) override;

 private:
  static const SettingTable<DravikSB>& inputTable();

  DravikInputSettings inputs_[2];
};

}  // namespace vantrel
