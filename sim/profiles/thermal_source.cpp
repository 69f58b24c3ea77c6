#include "sim/profiles/thermal_source.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace vantrel::sim {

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
  return lag_.processValue() + (env.noise > 0 ? n(env.rng) : 0.0);
}

}  // namespace vantrel::sim
