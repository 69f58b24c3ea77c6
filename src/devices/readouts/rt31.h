#pragma once
// Brenlow RT-31: a two-input thermometer with a two-letter command set, whose inputs may carry
// switchboxes as the RT-37's do. Commands end with CR and go out one byte at a time, 5 ms apart.
// Start: "HR", "IN A", the unit, "SE <sensor>", a pause, then "MEASURE"; each further row: its
// box channel (then a settling pause), its input, its unit, "MEASURE".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/precision/precision_rows.h"
#include "devices/precision/switchbox_choices.h"
#include "devices/precision/switchbox_directory.h"
#include "devices/readouts/paced_sender.h"

namespace vantrel {

template <class Owner>
class SettingTable;

// The value of a reply to "MEASURE" (user's decimal separator), or "-1000".
std::string parseRt31Reading(std::string_view reply);

class RT31 final : public Instrument, public SwitchboxUser {
 public:
  static constexpr const char* kWindowClass = "TRT31Window";
  static constexpr int kByteGapMs = 5;
  static constexpr int kCommandGapMs = 50;
  static constexpr int kSensorSettleMs = 1500;
  static constexpr int kReplyTimeoutMs = 15000;
  static constexpr int kBoxSettleMs = 1000;

  RT31();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

  void setSwitchboxDirectory(SwitchboxDirectory* directory) override { directory_ = directory; }
  SwitchboxChoices& switchboxChoices() override { return choices_; }
  void relinkSwitchboxes() override;
  void switchboxRemoved(const std::string& caption) override;

  const std::vector<RowPlan>& plans() const { return plans_; }

 private:
  static const SettingTable<RT31>& settingTable();
  void rebuildRows();
  void command(const std::string& text, int gapMs);
  void queueMeasure(int row);
  // Switches the row's box channel (when it has one), selects its input and unit, measures.
  // `inputSelected`: the start sequence has already selected the input.
  void measureRow(int row, bool inputSelected = false);
  int inputIndex(int row) const { return plans_[static_cast<std::size_t>(row)].input == "B" ? 1 : 0; }

  std::optional<PacedSender> sender_;
  SwitchboxChoices choices_{{"A", "B"}};
  SwitchboxDirectory* directory_ = nullptr;
  std::vector<RowPlan> plans_;
  int sensor_ = 0;          // "PRT"
  int unit_[2] = {0, 0};    // per input
  bool awaiting_ = false;
  int measuredRow_ = -1;
};

}  // namespace vantrel
