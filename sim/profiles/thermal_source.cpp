/*
 * Parses numbers the way an instrument reads them and positive options, and moves a source's
 * process value toward its set-point on each tick.
 */
#include "sim/profiles/thermal_source.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vantrel::sim {

// strtod alone would also take leading spaces, exponents or "inf"; the character check keeps only
// digits, point and signs.
bool instrumentNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(out)) return false;
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) return false;
  return true;
}

double optionOr(const Options& options, const char* key, double fallback) {
  auto it = options.find(key);
  double v = 0;
  return it != options.end() && instrumentNumber(it->second, v) && v > 0 ? v : fallback;
}

double ThermalSource::processValue() {
  start();
  std::normal_distribution<double> n(0.0, env.noise);
  return pv_ + (env.noise > 0 ? n(env.rng) : 0.0);
}

void ThermalSource::advance(std::int64_t nowMs) {
  start();
  // The first tick only records the time, and a clock that does not move forward leaves the value
  // where it is.
  if (lastMs_ >= 0 && nowMs > lastMs_) {
    const double seconds = static_cast<double>(nowMs - lastMs_) / 1000.0 * env.timeScale;
    // With tau 120 s, 60 s elapsed, pv 25 and sp 30, the gap shrinks by exp(-0.5), about 0.61,
    // giving about 26.97.
    pv_ = sp_ + (pv_ - sp_) * std::exp(-seconds / tauS_);
  }
  lastMs_ = nowMs;
}

}  // namespace vantrel::sim
