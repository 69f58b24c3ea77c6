// Prema 3040: selects a channel by its name ("RAT", "M05R", ...), takes probe and unit commands
// and answers "RD?" with the selected channel's reading followed by " M" and CR LF; "*IDN?" gives
// an identity containing "PREMA". Option "error=<channel>" makes that channel answer "ERROR".
// With vary=1 the value is signed and the " M" follows without a blank ("+25.0000M").
#include <cstdio>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

class Prema3040 final : public LineProfile {
 public:
  explicit Prema3040(const Options& options) : LineProfile('\n') {
    if (auto it = options.find("error"); it != options.end()) errorChannel_ = it->second;
  }

  void onCommand(const std::string& command, Output& out) override {
    if (command.empty()) return;
    if (command == "*IDN?") {
      out.write("PREMA 3040,SN 40123,V2.10\r\n", 20);
    } else if (command == "RD?") {
      out.write(reading() + "\r\n", 50);
    } else if (command == "U1") {
      probeOutput_ = true;
    } else if (command == "U0") {
      probeOutput_ = false;
    } else if (command == "TC" || command == "TF" || command == "TK") {
      scale_ = command[1];
    } else if (command.size() == 2 && command[0] == 'X') {
      thermocouple_ = !(command[1] >= '1' && command[1] <= '5');
    } else if (command.starts_with("RA") || command.starts_with("RB") || command.starts_with("M")) {
      selected_ = command;
    }
    // CJA1, VD, O4 and anything unknown are accepted silently, as the instrument does.
  }

 private:
  int channelIndex() const {
    if (selected_.starts_with("RA")) return 0;
    if (selected_.starts_with("RB")) return 1;
    return 1 + std::atoi(selected_.c_str() + 1);
  }

  std::string reading() {
    if (!errorChannel_.empty() && selected_ == errorChannel_) return "ERROR M";
    const double t = env.reading(channelIndex());
    double v = t;
    if (probeOutput_) v = thermocouple_ ? 0.0405 * t : 100.0 * (1.0 + 0.00385 * t);
    else if (scale_ == 'F') v = t * 9.0 / 5.0 + 32.0;
    else if (scale_ == 'K') v = t + 273.15;
    if (vary) return (v >= 0 ? "+" : "") + fixed(v, 4) + "M";
    return " " + fixed(v, 4) + " M";
  }

  std::string selected_ = "RAR";
  std::string errorChannel_;
  bool probeOutput_ = false;
  bool thermocouple_ = false;
  char scale_ = 'C';
};

}  // namespace

std::vector<ProfileInfo> premaProfiles() {
  return {{{"Prema 3040 Precision Thermometer"}, "channel name, probe, units, RD? -> value M; error=<channel>",
           [](const std::string&, const Options& o) { return std::make_unique<Prema3040>(o); }}};
}

}  // namespace vantrel::sim
