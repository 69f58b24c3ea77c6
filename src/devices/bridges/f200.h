#pragma once
// ASL F200 precision thermometer, 2 or 8 channels, read one channel at a time with
// "MEASURE:CHANNEL? n". Reply-paced with exactly one measure command outstanding; a reply must
// name the channel asked for, and 10 s of silence re-sends it and marks the row invalid.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

struct F200Reply {
  int channel = 0;     // as the reply names it
  std::string value;   // user's decimal separator, or "-1000"
  std::string units;   // up to three characters
};
// "n,value,  UNI": nothing when the reply has no two commas or no whole channel number.
std::optional<F200Reply> parseF200Reply(std::string_view reply);

// "CEL", "FAR", "K", "R" of the "Controls" page.
const std::vector<std::string>& f200UnitChoices();

class F200 final : public Instrument {
 public:
  static constexpr int kTimerMs = 2000;
  static constexpr int kReplyTimeoutMs = 10000;
  static constexpr int kStepMs = 400;
  static constexpr const char* kTitle = "F200 Precision Thermometer";

  // `channels`: 2 or 8.
  explicit F200(int channels);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;

  // The unit choice of the "Controls" page: before the window has run it is refused with the
  // text to show (message 17); afterwards the unit command goes out ahead of the next measure
  // command, so the measure commands never multiply. Returns the refusal, empty when taken.
  std::string chooseUnits(int index);
  int channels() const { return channels_; }

 private:
  static const SettingTable<F200>& settingTable();
  void sendCommand(const std::string& command);
  void measure(int row);

  int channels_;
  int units_ = 0;
  bool started_ = false;
  std::string pendingUnits_;   // sent before the next measure command
  int awaiting_ = -1;          // row of the outstanding measure command
};

}  // namespace vantrel
