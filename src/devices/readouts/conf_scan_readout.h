#pragma once
// The two-input precision thermometers with expansion cards that configure each channel before
// measuring it (Cropico 3001, Techne Accu-Temp II). One implementation, one model row each: per
// row "CONF:CHAN <row>", its configuration string, the unit command, then
// "MEASURE:CHANNEL? <row>"; a row in probe-output mode is asked again with "FETCH:FRES?" (PRT) or
// "FETCH:VOLT?" (thermocouple) and shows that value as "Probe".
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/readouts/probe_settings.h"

namespace vantrel {

struct ConfScanModel {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  int replyTimeoutMs;        // silence after a command: the active row shows "-1000"
  int channelDelayMs;        // after "CONF:CHAN ", before the configuration string
  int settleMs;              // after the configuration string
  int measureDelayMs;        // after the unit command, before the measurement
  bool timeoutAdvances;      // after a time-out: next row, unit command, measure without configuring
  JunctionRule junctionRule;
};

const ConfScanModel& cropico3001Model();
const ConfScanModel& accuTemp2Model();
const std::vector<const ConfScanModel*>& confScanModels();

// True unless the text before the first "," names a channel other than `channel` (a late reply
// to an earlier channel's measurement).
bool answersChannel(std::string_view reply, std::string_view channel);

class ConfScanReadout final : public Instrument {
 public:
  static constexpr int kRemoteToIdentifyMs = 500;
  static constexpr int kTimeoutMeasureDelayMs = 500;

  explicit ConfScanReadout(const ConfScanModel& model);

  void attached() override;
  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;
  void onUnitsChosen(int row, int index) override;

  std::vector<SettingDescriptor> settings() const override { return probes_.descriptors(); }
  bool setSetting(const std::string& name, const std::string& value) override { return probes_.set(name, value); }
  void applySettings() override;
  std::string settingsPageCaption() const override { return "Expansions"; }

  const ConfScanModel& model() const { return model_; }
  const std::vector<std::string>& configStrings() const { return configs_; }
  int unitCode(int row) const;

 private:
  enum class Awaiting { Nothing, Identity, Measure, Fetch };

  void buildRows();
  void sendCommand(std::string command, Awaiting awaiting = Awaiting::Nothing);
  void nextChannelStep();
  void measure(int row);
  bool rowValid(int row) const { return row >= 0 && row < static_cast<int>(names_.size()); }

  const ConfScanModel& model_;
  ProbeSettings probes_;
  std::vector<std::string> names_;
  std::vector<std::string> configs_;   // one per row
  std::vector<int> unitCodes_;         // one per row
  Awaiting awaiting_ = Awaiting::Nothing;
  int measuredRow_ = -1;               // the row the awaited reply belongs to
};

}  // namespace vantrel
