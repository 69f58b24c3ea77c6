#pragma once
// The bridges with switchbox support: Olvex-SB (boxes on channel 1) and Dravik-SB (boxes on
// channels 1 and 2). Each is its plain bridge with box rows, the "Boxes" page choices, and a box
// switch with its settling time before every box row is read.
#include <string>
#include <vector>

#include "devices/bridges/bridge_boxes.h"
#include "devices/bridges/dravik.h"
#include "devices/bridges/olvex.h"

namespace vantrel {

class OlvexSB final : public Olvex, public SwitchboxUser {
 public:
  OlvexSB();

  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;

  void setSwitchboxDirectory(SwitchboxDirectory* directory) override { boxes_.setDirectory(directory); }
  SwitchboxChoices& switchboxChoices() override { return boxes_.choices(); }
  void relinkSwitchboxes() override;
  void switchboxRemoved(const std::string& caption) override;

 protected:
  std::vector<BridgeRow> rowsFor(std::string_view identity) const override;
  void prepareRow(int row, std::function<void()> read) override;

 private:
  BridgeBoxes boxes_{{"1"}};
};

// Per-input settings of the Dravik-SB page. Only the function changes what is sent; the others
// are kept for the file, their commands being the instrument's own business.
struct DravikInputSettings {
  std::string function = "Ohms";   // "Volts", "Ohms"
  std::string wires = "As set by user on front panel";
  std::string current = "As set by user on front panel";
  std::string range = "As set by user on front panel";
};

class DravikSB final : public Dravik, public SwitchboxUser {
 public:
  static constexpr const char* kTitle = "Brenlow Dravik Precision Thermometer";
  static constexpr int kVoltageSettleMs = 1000;

  DravikSB();

  void begin() override;
  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;

  void setSwitchboxDirectory(SwitchboxDirectory* directory) override { boxes_.setDirectory(directory); }
  SwitchboxChoices& switchboxChoices() override { return boxes_.choices(); }
  void relinkSwitchboxes() override;
  void switchboxRemoved(const std::string& caption) override;

 protected:
  bool asksForScanners() const override { return false; }
  std::vector<BridgeRow> rowsFor(int scanners) const override;
  void prepareRow(int row, std::function<void()> read) override;
  void sendRead(int row) override;

 private:
  BridgeBoxes boxes_{{"1", "2"}};
  DravikInputSettings inputs_[2];
};

}  // namespace vantrel
