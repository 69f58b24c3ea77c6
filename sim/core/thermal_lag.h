#pragma once
// The simulated bath or block: a set-point and a process value that follows it as a first-order
// lag (time constant tauS seconds, run faster by the environment's time scale). Shared by every
// simulated temperature source.
#include <cmath>
#include <cstdint>

namespace vantrel::sim {

class ThermalLag {
 public:
  explicit ThermalLag(double tauS = 120.0) : tauS_(tauS) {}

  // The starting temperature is known only once the profile is configured.
  void startAt(double temperature) {
    if (started_) return;
    started_ = true;
    sp_ = pv_ = temperature;
  }
  void advance(std::int64_t nowMs, double timeScale) {
    if (lastMs_ >= 0 && nowMs > lastMs_) {
      const double seconds = static_cast<double>(nowMs - lastMs_) / 1000.0 * timeScale;
      pv_ = sp_ + (pv_ - sp_) * std::exp(-seconds / tauS_);
    }
    lastMs_ = nowMs;
  }
  double setpoint() const { return sp_; }
  double processValue() const { return pv_; }
  void setSetpoint(double value) { sp_ = value; }

 private:
  double tauS_;
  bool started_ = false;
  double sp_ = 0, pv_ = 0;
  std::int64_t lastMs_ = -1;
};

}  // namespace vantrel::sim
