#pragma once
// The Jofra ETC/CTC/ITC block: a connect frame, then one read frame per reply carrying the
// set-point and the block temperature as floats. A set-point is written at once.
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

// A float as the rows show it: "0.00" with the user's separator, "-1000" when not finite.
std::string jofraShown(float value);
// The single-precision value a set-point is written as: rounded to two decimals first.
float jofraSetpointValue(double value);

class JofraCtc final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TJofraCTCWindow";
  static constexpr const char* kCatalogueName = "Jofra ETC/CTC/ITC Calibration Block";
  static constexpr int kConnectPauseMs = 250;
  static constexpr int kReplyTimeoutMs = 5000;

  JofraCtc();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  void sendSetpoint(const std::string& text) override;

  static std::string connectFrame();
  static std::string readFrame();

 private:
  void write(const std::string& frame);
};

}  // namespace vantrel
