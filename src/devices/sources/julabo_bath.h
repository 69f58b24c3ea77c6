#pragma once
// Julabo calibration bath: a five-step cycle that reads the process value and the set-point and
// writes the set-point and the two modes on every pass. A step whose reply does not come within
// 10 s is passed over.
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

class JulaboBath final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TJulaboBathWindow";
  static constexpr const char* kCatalogueName = "Julabo Calibration Bath";
  static constexpr const char* kCirculator = "Circulator";
  static constexpr int kSteps = 5;
  static constexpr int kReplyTimeoutMs = 10000;

  JulaboBath();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  // Taken into the cycle: the next pass writes it.
  void sendSetpoint(const std::string& text) override { setpoint_ = text; }

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  std::string settingsPageCaption() const override { return "Controls"; }

  // The command of a step (without its CR).
  std::string command(int step) const;
  int step() const { return step_; }

 private:
  static const SettingTable<JulaboBath>& settingTable();
  void write();

  int step_ = 0;
  std::string setpoint_;  // the last set-point handed over, "." as decimal separator
  bool circulator_ = true;
};

}  // namespace vantrel
