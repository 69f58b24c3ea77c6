#pragma once
// The Labfacility two-input thermometers (Tempmaster, Labcal Plus): a fixed cycle of six commands,
// one every 500 ms — "INPUT A", the unit of A, "MEASURE", "INPUT B", the unit of B, "MEASURE" —
// each followed by LF and CR. A reply to "MEASURE" starts with a status character; "0" is a good
// reading, whose value follows.
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

struct TwoInputUnit {
  const char* choice;    // on the settings page
  const char* command;   // "UNITS C"
  const char* text;      // units column: "CEL"
};

struct TwoInputModel {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  std::vector<TwoInputUnit> units;
  bool logsStatus;       // the first character of every reply is logged as a status
};

const TwoInputModel& tempmasterModel();
const TwoInputModel& labcalPlusModel();
const std::vector<const TwoInputModel*>& twoInputModels();

// The Labcal status text of a reply's first character, empty when unknown.
std::string labcalStatusText(char status);
// The value of a reply to "MEASURE": status "0" and a number after it, otherwise "-1000".
std::string parseTwoInputReading(std::string_view reply);

class TwoInputThermometer final : public Instrument {
 public:
  static constexpr int kCommandGapMs = 500;
  static constexpr int kReplyTimeoutMs = 15000;
  static constexpr int kSteps = 6;

  explicit TwoInputThermometer(const TwoInputModel& model);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

  const TwoInputModel& model() const { return model_; }
  // The command of cycle step 0..5, without its LF CR.
  std::string stepCommand(int step) const;

 private:
  static const SettingTable<TwoInputThermometer>& settingTable();
  void runStep(int step);
  void scheduleStep(int step, std::int64_t delayMs);

  const TwoInputModel& model_;
  int unit_[2] = {0, 0};
  int step_ = 0;               // the step last sent
  bool awaiting_ = false;      // a "MEASURE" is unanswered
  int measuredRow_ = -1;
  std::int64_t measureSentMs_ = 0;
};

}  // namespace vantrel
