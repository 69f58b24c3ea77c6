// AOiP PHP 601: "*IDN?" names the instrument; "SENSE:TEMP:UNIT C|F|K" sets the units;
// "MEASURE:CHANNEL? A0" answers "A0,<value>" and "FETCH:VOLT?" the probe output of the channel
// measured last. Every command arrives followed by an extra line feed (an empty command). With
// vary=1 the FETCH reply names its channel ("B0,0.109625").
#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

class PHP601 final : public LineProfile {
 public:
  PHP601() : LineProfile('\n') {}

  void onCommand(const std::string& command, Output& out) override {
    if (command.empty() || command == "System:Remote") return;
    if (command == "*IDN?") {
      out.write("AOIP,PHP601,601-2231,1.05\r\n", 20);
    } else if (command.starts_with("SENSE:TEMP:UNIT ") && command.size() == 17) {
      unit_ = command[16];
    } else if (command.starts_with("MEASURE:CHANNEL? ")) {
      const std::string name = command.substr(17);
      channel_ = name == "B0" ? 1 : 0;
      double v = env.reading(channel_);
      if (unit_ == 'F') v = v * 9.0 / 5.0 + 32.0;
      else if (unit_ == 'K') v += 273.15;
      out.write(name + "," + fixed(v, 3) + "\r\n", 80);
    } else if (command == "FETCH:VOLT?") {
      const std::string value = fixed(100.0 * (1.0 + 0.00385 * env.reading(channel_)) / 1000.0, 6);
      out.write((vary ? std::string(channel_ == 1 ? "B0," : "A0,") : std::string()) + value + "\r\n", 80);
    }
  }

 private:
  char unit_ = 'C';
  int channel_ = 0;
};

}  // namespace

std::vector<ProfileInfo> aoipProfiles() {
  return {{{"AOiP PHP 601"}, "MEASURE:CHANNEL? A0 -> A0,value; FETCH:VOLT? -> probe output",
           [](const std::string&, const Options&) { return std::make_unique<PHP601>(); }}};
}

}  // namespace vantrel::sim
