// The SCPI readouts. Commands end with carriage return.
//  Super-DAQ: "*IDN?", "*OPT?" (slot 1 and 2 flags at the 11th and 23rd characters; option
//    "slots=11", "10", "01" or "00"), "ROUT:SCAN (@nnn)", "READ?" -> "+2.51234E+01" CR LF.
//  Black Stack: "*IDN?", "SYST:CONF:MNUM?", "SYST:CONF:MODn:INF?" (option "modules=2562,2566";
//    on the vantrel-sim command line, where commas separate options, "modules=2562+2566"),
//    "MEAS? (@k)" -> "25.1234" CR LF.
//  STIK: "*IDN?", "FETC?" -> temperature, "SENS:DATA:OHMS?" -> resistance, each ending with CR.
// With vary=1 the Super-DAQ answers in fixed point ("25.12340"), the Black Stack and the STIK in
// exponent form ("+2.51234E+01"): SCPI leaves the number's form to the instrument; the Black
// Stack's module replies name the maker before the model ("HART,2562,...").
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

// A reading as fixed point, or in exponent form when the profile varies its replies.
std::string number(double value, int decimals, bool exponent) {
  if (!exponent) return fixed(value, decimals);
  char text[32];
  std::snprintf(text, sizeof text, "%+.5E", value);
  return text;
}

// The channel number inside "(@...)".
int channelOf(const std::string& command) {
  const auto at = command.find("(@");
  return at == std::string::npos ? 0 : std::atoi(command.c_str() + at + 2);
}

class SuperDaq final : public LineProfile {
 public:
  explicit SuperDaq(const Options& options) : LineProfile('\r') {
    if (auto it = options.find("slots"); it != options.end() && it->second.size() == 2) slots_ = it->second;
  }
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write("FLUKE,1586A,3356021,1.00\r\n", 30);
    } else if (command == "*OPT?") {
      std::string reply = "1586A/DAQ,0,HS-MEMORY,0,MODULES";
      reply[10] = slots_[0];
      reply[22] = slots_[1];
      out.write(reply + "\r\n", 30);
    } else if (command.starts_with("ROUT:SCAN (@")) {
      channel_ = channelOf(command);
    } else if (command == "READ?") {
      char text[32];
      // Channel 001 is the first, then slot 1's twenty and slot 2's twenty.
      const int index = channel_ < 100 ? channel_ - 1 : (channel_ / 100 - 1) * 20 + channel_ % 100;
      std::snprintf(text, sizeof text, vary ? "%.5f\r\n" : "%+.5E\r\n", env.reading(index));
      out.write(text, 200);
    }
  }

 private:
  std::string slots_ = "10";
  int channel_ = 1;
};

class BlackStack final : public LineProfile {
 public:
  explicit BlackStack(const Options& options) : LineProfile('\r') {
    std::string list = "2562";
    if (auto it = options.find("modules"); it != options.end()) list = it->second;
    for (char& c : list)
      if (c == '+' || c == '/' || c == ':') c = ',';
    std::stringstream ss(list);
    for (std::string item; std::getline(ss, item, ',');)
      if (!item.empty()) modules_.push_back(item);
  }
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write("HART,1560,A29113,2.10\r\n", 30);
    } else if (command == "SYST:CONF:MNUM?") {
      out.write(std::to_string(modules_.size()) + "\r\n", 30);
    } else if (command.starts_with("SYST:CONF:MOD") && command.ends_with(":INF?")) {
      const std::size_t n = static_cast<std::size_t>(std::atoi(command.c_str() + 13));
      // vary=1: the maker first, then the model, as an identity reply names it.
      if (n >= 1 && n <= modules_.size())
        out.write((vary ? "HART," : "") + modules_[n - 1] + ",SCANNER MODULE,B" + std::to_string(n) + "771,1.0\r\n", 30);
      else out.write("0,NONE\r\n", 30);
    } else if (command.starts_with("MEAS? (@")) {
      out.write(number(env.reading(channelOf(command) - 1), 4, vary) + "\r\n", 200);
    }
  }

 private:
  std::vector<std::string> modules_;
};

class Stik final : public LineProfile {
 public:
  Stik() : LineProfile('\r') {}
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") out.write("FLUKE,1551A,2789012,1.02\r", 30);
    else if (command == "FETC?") out.write(number(env.reading(), 3, vary) + "\r", 100);
    else if (command == "SENS:DATA:OHMS?") out.write(number(100.0 * (1.0 + 0.00385 * env.reading()), 4, vary) + "\r", 100);
  }
};

}  // namespace

std::vector<ProfileInfo> scpiReadoutProfiles() {
  return {
      {{"1586A Super-DAQ"}, "*OPT? slot flags (slots=11), ROUT:SCAN + READ?",
       [](const std::string&, const Options& o) { return std::make_unique<SuperDaq>(o); }},
      {{"Hart Black Stack"}, "module count and module replies (modules=2562+2566), MEAS? (@k)",
       [](const std::string&, const Options& o) { return std::make_unique<BlackStack>(o); }},
      {{"Fluke 1551A STIK"}, "FETC? / SENS:DATA:OHMS?, replies end with CR",
       [](const std::string&, const Options&) { return std::make_unique<Stik>(); }},
  };
}

}  // namespace vantrel::sim
