// HART 1502 and 1529 readouts. Commands end with CR, replies with CR LF.
//  1502: "*IDN?" -> "HART,1502A,A12345,1.10"; "T" or "T1" -> "T:   25.123 C".
//  1529: "FORM:STAM ON", "ROUT:SCAN 1,2,3,4" and "UNIT:TEMP C|F|K" give no reply; "*IDN?" ->
//    "HART,1529,A2B345,2.01"; "MEAS? n" -> "n, 12:00:00, 13-12-2026, 25.1234, C" (channel,
//    time stamp, date, value, unit); "SENSn:DATA?" -> "n, 109.7351" (channel, probe output).
// Option "slow=MS" delays every reply by MS milliseconds (a reply slower than the poll tick).
// With vary=1 the 1502 answers "+25.123 C" without its "T:" and the 1529 leaves out the blanks
// after its commas and signs its values.
#include <cstdlib>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

double pt100(double t) { return 100.0 * (1.0 + 3.9083e-3 * t - 5.775e-7 * t * t); }

std::int64_t delayOf(const Options& options, std::int64_t fallback) {
  auto it = options.find("slow");
  return it == options.end() ? fallback : std::atoll(it->second.c_str());
}

class Hart1502 final : public LineProfile {
 public:
  explicit Hart1502(const Options& options) : LineProfile('\r'), delay_(delayOf(options, 300)) {}
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") out.write("HART,1502A,A12345,1.10\r\n", delay_);
    else if (command == "T" || command == "T1")
      out.write((vary ? "+" : "T:   ") + fixed(env.reading(), 3) + " C\r\n", delay_);
  }

 private:
  std::int64_t delay_;
};

class Hart1529 final : public LineProfile {
 public:
  explicit Hart1529(const Options& options) : LineProfile('\r'), delay_(delayOf(options, 300)) {}
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write("HART,1529,A2B345,2.01\r\n", delay_);
    } else if (command.starts_with("UNIT:TEMP ") && command.size() > 10) {
      unit_ = command[10];
    } else if (command.starts_with("MEAS? ")) {
      const int n = std::atoi(command.c_str() + 6);
      if (n < 1 || n > 4) return;
      double v = env.reading(n - 1);
      if (unit_ == 'F') v = v * 9.0 / 5.0 + 32.0;
      if (unit_ == 'K') v += 273.15;
      const std::string sep = vary ? "," : ", ";
      out.write(std::to_string(n) + sep + "12:00:00" + sep + "13-12-2026" + sep + (vary && v >= 0 ? "+" : "") +
                    fixed(v, 4) + sep + unit_ + "\r\n",
                delay_);
    } else if (command.starts_with("SENS") && command.ends_with(":DATA?")) {
      const int n = std::atoi(command.c_str() + 4);
      if (n < 1 || n > 4) return;
      out.write(std::to_string(n) + (vary ? "," : ", ") + fixed(pt100(env.reading(n - 1)), 4) + "\r\n", delay_);
    }
  }

 private:
  std::int64_t delay_;
  char unit_ = 'C';
};

}  // namespace

std::vector<ProfileInfo> hartReadoutProfiles() {
  return {
      {{"Hart 1502 Readout"}, "*IDN?, T -> T: 25.123 C (option slow=MS)",
       [](const std::string&, const Options& o) { return std::make_unique<Hart1502>(o); }},
      {{"Hart 1529 Chub"}, "*IDN?, MEAS? n -> n,time,date,value,unit; SENSn:DATA? (option slow=MS)",
       [](const std::string&, const Options& o) { return std::make_unique<Hart1529>(o); }},
  };
}

}  // namespace vantrel::sim
