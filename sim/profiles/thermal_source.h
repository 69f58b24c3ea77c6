#pragma once
// The thermal model every simulated temperature source stands on: a set-point and a process value
// that approaches it as a first-order lag (time constant option "tau" seconds, default 120, run
// faster by the time scale) and stays where it is while no set-point is written. The set-point
// starts at the starting temperature.
#include <cstdint>
#include <optional>
#include <string>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {

// A number as an instrument reads it: "." decimal point, nothing else around it.
bool instrumentNumber(const std::string& text, double& out);
// A positive number option, or the fallback.
double optionOr(const Options& options, const char* key, double fallback);

class ThermalSource : public LineProfile {
 public:
  explicit ThermalSource(const Options& options, char terminator = '\r')
      : LineProfile(terminator), tauS_(optionOr(options, "tau", 120.0)) {}

  void onTick(std::int64_t nowMs, Output&) override { advance(nowMs); }
  std::optional<double> sourceTemperature() override {
    start();
    return pv_;
  }
  void onCommand(const std::string& command, Output& out) override {
    start();
    answer(command, out);
  }

 protected:
  virtual void answer(const std::string& command, Output& out) = 0;

  double setpoint() {
    start();
    return sp_;
  }
  double processValue();
  void setSetpoint(double value) {
    start();
    sp_ = value;
  }

 private:
  // The starting temperature is known only once the profile is configured.
  void start() {
    if (started_) return;
    started_ = true;
    sp_ = pv_ = env.temperature;
  }
  void advance(std::int64_t nowMs);

  double tauS_;
  bool started_ = false;
  double sp_ = 0, pv_ = 0;
  std::int64_t lastMs_ = -1;
};

}  // namespace vantrel::sim
