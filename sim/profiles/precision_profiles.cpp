// The precision thermometers and their switchboxes. The boxes record the channel they were
// switched to and route it to their input (option input=A or B): the thermometer's reading of
// that input then carries the box channel, so a test can tell which sensor a reading came from.
//  Input A reads temperature + channel, input B temperature + 50 + channel (channel 0: no box or
//  none selected); the RT-37's expansion channels "A1".."A4" read temperature + 30 + n.
//  Switchbox: "C", two digits, "R" or "T", no terminator; no reply.
//  RT-37: commands end with LF. "*IDN?", "CONF:CHAN X", "CONF?" (option probe=TC for a
//    thermocouple input A), configuration strings (answered with "CONF,999.0", which is not a
//    reading), "MEASURE:CHANNEL? X" -> "X,25.000" LF, "FETCH:FRES?", "FETCH:VOLT?". Option late=1
//    repeats each reading 1.5 s later, while the next row settles, as a stale reply would arrive.
//    With vary=1 a reading carries a sign and a blank ("X, +25.000") and FETCH answers the bare
//    number ("109.6250"), as SCPI instruments do.
//  RT-32 / RT-52: "GET DATA" -> "T1=... T2=... R1=... R2=..." LF; RT-52 "GET CONFIG". With vary=1
//    the fields come in another order, separated by ",".
//  Martel 3001: set-up commands unanswered, "VAL?" -> value CR; with vary=1 " +25.000,C" CR.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

// Which box channel each input carries now. One simulated bench per simulator process.
std::array<int, 2>& wiring() {
  static std::array<int, 2> selected{0, 0};
  return selected;
}

// "+25.000" for "25.000": instruments may or may not sign a positive number.
std::string signedText(const std::string& number) { return number.starts_with('-') ? number : "+" + number; }

int inputIndex(char letter) { return letter == 'B' ? 1 : 0; }

double inputValue(Environment& env, char input, int expansion = 0) {
  if (expansion > 0) return env.reading(0) + 30.0 + expansion;
  const int channel = wiring()[static_cast<std::size_t>(inputIndex(input))];
  return env.reading(0) + (input == 'B' ? 50.0 : 0.0) + channel;
}

class SimSwitchbox final : public Profile {
 public:
  explicit SimSwitchbox(const Options& options) {
    if (auto it = options.find("input"); it != options.end() && it->second == "B") input_ = 'B';
  }
  void onInput(std::string_view bytes, Output&) override {
    for (char c : bytes) {
      if (c == 'C') {
        pending_ = "C";
        continue;
      }
      if (pending_.empty()) continue;
      pending_ += c;
      if (pending_.size() < 4) continue;
      const bool digits = pending_[1] >= '0' && pending_[1] <= '9' && pending_[2] >= '0' && pending_[2] <= '9';
      const int n = digits ? (pending_[1] - '0') * 10 + (pending_[2] - '0') : 0;
      const char bank = pending_[3];
      // 'R' addresses the master box (1..8), 'T' the slave (9..16).
      if (n >= 1 && ((bank == 'R' && n <= 8) || (bank == 'T' && n > 8 && n <= 16)))
        wiring()[static_cast<std::size_t>(inputIndex(input_))] = n;
      pending_.clear();
    }
  }

 private:
  char input_ = 'A';
  std::string pending_;
};

class SimRt37 final : public LineProfile {
 public:
  explicit SimRt37(const Options& options) : LineProfile('\n') {
    wiring() = {0, 0};
    if (auto it = options.find("probe"); it != options.end() && it->second == "TC") tcA_ = true;
    if (auto it = options.find("late"); it != options.end() && it->second == "1") late_ = true;
  }
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write("BRENLOW,RT-37,370112,2.04\n", 30);
    } else if (command.starts_with("CONF:CHAN ")) {
      conf_ = command.substr(10);
    } else if (command == "CONF?") {
      const bool tc = conf_.starts_with("A") && tcA_;
      out.write(tc ? "TC,K,INT,0\n" : "PT100,1,4,+I,0\n", 40);
    } else if (command.starts_with("CONF:TEMP:")) {
      out.write("CONF,999.0\n", 40);
    } else if (command.starts_with("MEASURE:CHANNEL? ")) {
      const std::string channel = command.substr(17);
      const int expansion = channel.size() == 2 && channel[1] >= '1' && channel[1] <= '4' ? channel[1] - '0' : 0;
      last_ = inputValue(env, channel.empty() ? 'A' : channel[0], expansion);
      const std::string value = fixed(last_, 3);
      const std::string reply = channel + (vary ? ", " + signedText(value) : "," + value) + "\n";
      out.write(reply, 80);
      if (late_) out.write(reply, 1500);
    } else if (command == "FETCH:FRES?") {
      // The probe output of the sensor measured last.
      out.write((vary ? "" : "R,") + fixed(100.0 * (1.0 + 0.00385 * last_), 4) + "\n", 40);
    } else if (command == "FETCH:VOLT?") {
      out.write((vary ? "" : "V,") + fixed(0.00004 * last_, 7) + "\n", 40);
    }
  }

 private:
  bool tcA_ = false;
  bool late_ = false;
  std::string conf_ = "A0";
  double last_ = 25.0;
};

class SimGetData final : public LineProfile {
 public:
  SimGetData() : LineProfile('\n') { wiring() = {0, 0}; }
  void onCommand(const std::string& command, Output& out) override {
    if (command == "GET CONFIG") {
      out.write("CONFIG SEN1=PT100 SEN2=PT100\n", 40);
    } else if (command == "GET DATA") {
      const double t1 = inputValue(env, 'A'), t2 = inputValue(env, 'B');
      const std::string r1 = fixed(100.0 * (1.0 + 0.00385 * t1), 4), r2 = fixed(100.0 * (1.0 + 0.00385 * t2), 4);
      if (vary)
        out.write("R2=" + r2 + ",R1=" + r1 + ",T2=" + fixed(t2, 3) + ",T1=" + fixed(t1, 3) + "\n", 80);
      else
        out.write("T1=" + fixed(t1, 3) + " T2=" + fixed(t2, 3) + " R1=" + r1 + " R2=" + r2 + "\n", 80);
    }
  }
};

class SimMartel final : public LineProfile {
 public:
  SimMartel() : LineProfile('\n') { wiring() = {0, 0}; }
  void onCommand(const std::string& command, Output& out) override {
    if (command != "VAL?") return;
    const std::string value = fixed(inputValue(env, 'A'), 3);
    out.write(vary ? " " + signedText(value) + ",C\r" : value + "\r", 80);
  }
};

}  // namespace

std::vector<ProfileInfo> precisionProfiles() {
  return {
      {{"Brenlow PRT Switch", "Brenlow TC Switch"}, "records 'C03R'/'C12T' and routes the channel to input=A or B",
       [](const std::string&, const Options& o) { return std::make_unique<SimSwitchbox>(o); }},
      {{"Brenlow RT-37"}, "CONF?, MEASURE:CHANNEL? reading the box channel (probe=TC, late=1)",
       [](const std::string&, const Options& o) { return std::make_unique<SimRt37>(o); }},
      {{"Brenlow RT-32", "Brenlow RT-52"}, "GET DATA fields T1= T2= R1= R2=, GET CONFIG",
       [](const std::string&, const Options&) { return std::make_unique<SimGetData>(); }},
      {{"Martel 3001"}, "VAL? reply ending with CR",
       [](const std::string&, const Options&) { return std::make_unique<SimMartel>(); }},
  };
}

}  // namespace vantrel::sim
