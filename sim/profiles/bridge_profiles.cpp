// Resistance bridges and F-series thermometers. Every channel carries the environment's
// temperature plus its own offset (0.01 per channel index), so a reading on the wrong row shows.
//  Olvex (commands end with CR): "*IDN?" (option "scanner=1" names the "Varnek" expansion),
//    "SENSE:FUNC VOLT|FRES|RAT", "SENSE:CHAN n", "READ?" -> the channel's value in the chosen
//    function (ohms of a 100 ohm PRT, volts at 1 mA, or the ratio to 25 ohm), "READn?" -> "value,OHM".
//  Dravik (CR): "*IDN?", "DRAV:STAR?" -> "N0" for N scanners (option "scanners=N", 0..4),
//    "MONITORn? t" -> "value,C".
//  F250: "M@", "Q_" -> identity, "Un" units of the input measured next, "MI"/"MJ" (CR LF) or
//    "MI"/"MJ" followed by a channel name and LF -> "A+25.0300C03" LF (input, value, unit letter,
//    switchbox channel code "00".."0?").
//  F200 (CR LF): "SYSTEM:REMOTE", "UNIT:TEMP CEL|FAR|K|R ", "MEASURE:CHANNEL? n" -> "n,value, CEL"
//    CR LF; 2 channels, or 8 for "ASL F200 8-Chan" (option "channels=N").
//  F150 (LF, each command followed by an extra LF): "MEASURE:CHANNEL? A0" .. "B4" -> "A0,value",
//    "FETCH:VOLT?" -> the probe output of the channel measured last, "SENSE:TEMP:UNIT C|F|K".
// With vary=1: the Olvex's "READ?" names its unit ("109.6250000,OHM"), the Dravik signs its value,
// and the F150's "FETCH:VOLT?" names its channel ("A0,0.109625"), forms their protocols allow.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

double prtOhms(double celsius) { return 100.0 * (1.0 + 0.00385 * celsius); }

int optionInt(const Options& options, const char* name, int fallback) {
  auto it = options.find(name);
  return it == options.end() ? fallback : std::atoi(it->second.c_str());
}

// "CHAN 10" numbering to a channel index: 1, 2, 3 are 0, 1, 2; scanner channels follow.
int bridgeIndex(int channel) {
  if (channel >= 1 && channel <= 3) return channel - 1;
  if (channel >= 10) return 3 + (channel / 10 - 1) * 8 + channel % 10;
  return 0;
}

class Olvex final : public LineProfile {
 public:
  explicit Olvex(const Options& options) : LineProfile('\r'), varnek_(optionInt(options, "scanner", 0) != 0) {}

  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write(std::string("BRENLOW,OLVEX,2231,") + (varnek_ ? "Varnek" : "1.04") + "\r", 30);
    } else if (command.starts_with("SENSE:FUNC ")) {
      function_ = command.substr(11);
    } else if (command.starts_with("SENSE:CHAN ")) {
      channel_ = std::atoi(command.c_str() + 11);
    } else if (command == "READ?") {
      static const std::map<std::string, std::string> kUnits{{"VOLT", ",V"}, {"RAT", ",RAT"}, {"FRES", ",OHM"}};
      const auto unit = kUnits.find(function_);
      out.write(fixed(value(channel_), 7) + (vary && unit != kUnits.end() ? unit->second : "") + "\r", 60);
    } else if (command.starts_with("READ") && command.ends_with("?")) {
      out.write(fixed(prtOhms(env.reading(bridgeIndex(std::atoi(command.c_str() + 4)))), 5) + ",OHM\r", 60);
    }
  }

 private:
  double value(int channel) {
    const double ohms = prtOhms(env.reading(bridgeIndex(channel)));
    if (function_ == "VOLT") return ohms / 1000.0;
    if (function_ == "RAT") return ohms / 25.0;
    return ohms;
  }

  bool varnek_;
  std::string function_ = "FRES";
  int channel_ = 1;
};

class Dravik final : public LineProfile {
 public:
  explicit Dravik(const Options& options) : LineProfile('\r'), scanners_(optionInt(options, "scanners", 0)) {}

  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write("BRENLOW,DRAVIK-MS,5521,2.01\r", 30);
    } else if (command == "DRAV:STAR?") {
      out.write(std::to_string(scanners_ * 10) + "\r", 30);
    } else if (command.starts_with("MONITOR")) {
      const double v = env.reading(bridgeIndex(std::atoi(command.c_str() + 7)));
      out.write((vary && v >= 0 ? "+" : "") + fixed(v, 4) + ",C\r", 80);
    }
  }

 private:
  int scanners_;
};

class F250 final : public LineProfile {
 public:
  F250() : LineProfile('\n') {}

  void onCommand(const std::string& command, Output& out) override {
    if (command == "Q_") {
      out.write("ASL F250 MK2 V3.12\r\n", 30);
    } else if (command.size() == 2 && command[0] == 'U' && command[1] >= '0' && command[1] <= '3') {
      unit_ = command[1] - '0';
    } else if (command.starts_with("MI") || command.starts_with("MJ")) {
      const char input = command[1] == 'I' ? 'A' : 'B';
      // "MISA03": the switchbox channel after the input's own letters.
      const int channel = command.size() == 6 ? std::atoi(command.c_str() + 4) : 0;
      const double celsius = env.reading((input == 'B' ? 16 : 0) + channel);
      static const char kLetters[] = "CFKR";
      const double values[] = {celsius, celsius * 9.0 / 5.0 + 32.0, celsius + 273.15, prtOhms(celsius)};
      char text[32];
      std::snprintf(text, sizeof text, "%c%+.4f%c0%c\r\n", input, values[unit_], kLetters[unit_],
                    static_cast<char>('0' + (channel & 15)));
      out.write(text, 100);
    }
  }

 private:
  int unit_ = 0;
};

class F200 final : public LineProfile {
 public:
  explicit F200(int channels) : LineProfile('\n'), channels_(channels) {}

  void onCommand(const std::string& command, Output& out) override {
    if (command.starts_with("UNIT:TEMP ")) {
      unit_ = command.substr(10, command.find(' ', 10) - 10);
    } else if (command.starts_with("MEASURE:CHANNEL? ")) {
      const int n = std::atoi(command.c_str() + 17);
      if (n < 1 || n > channels_) return;
      double v = env.reading(n - 1);
      if (unit_ == "FAR") v = v * 9.0 / 5.0 + 32.0;
      else if (unit_ == "K") v += 273.15;
      else if (unit_ == "R") v = prtOhms(v);
      const std::string units = unit_.size() < 3 ? unit_ + std::string(3 - unit_.size(), ' ') : unit_;
      out.write(std::to_string(n) + "," + fixed(v, 4) + ", " + units + "\r\n", 80);
    }
  }

 private:
  int channels_;
  std::string unit_ = "CEL";
};

class F150 final : public LineProfile {
 public:
  F150() : LineProfile('\n') {}

  void onCommand(const std::string& command, Output& out) override {
    if (command.starts_with("SENSE:TEMP:UNIT ") && command.size() == 17) {
      unit_ = command[16];
    } else if (command.starts_with("MEASURE:CHANNEL? ") && command.size() == 19) {
      const std::string name = command.substr(17);
      const int input = name[0] == 'B' ? 1 : 0;
      const int n = name[1] - '0';
      if (n < 0 || n > 4) return;
      channel_ = n == 0 ? input : 2 + input * 4 + (n - 1);
      double v = env.reading(channel_);
      if (unit_ == 'F') v = v * 9.0 / 5.0 + 32.0;
      else if (unit_ == 'K') v += 273.15;
      out.write(name + "," + fixed(v, 4) + "\r\n", 80);
    } else if (command == "FETCH:VOLT?") {
      const std::string name = channel_ == 0 ? "A0" : channel_ == 1 ? "B0" : "";
      out.write((vary && !name.empty() ? name + "," : "") + fixed(prtOhms(env.reading(channel_)) / 1000.0, 6) + "\r\n",
                80);
    }
  }

 private:
  char unit_ = 'C';
  int channel_ = 0;
};

}  // namespace

std::vector<ProfileInfo> bridgeProfiles() {
  return {
      {{"Brenlow Olvex", "Brenlow Olvex-SB"}, "SENSE:CHAN n, READ? -> value by function (option scanner=1: Varnek)",
       [](const std::string&, const Options& o) { return std::make_unique<Olvex>(o); }},
      {{"Brenlow Dravik-MS", "Brenlow Dravik-SB"}, "DRAV:STAR? -> N0, MONITORn? t -> value,C (option scanners=N)",
       [](const std::string&, const Options& o) { return std::make_unique<Dravik>(o); }},
      {{"ASL F250 Precision Thermometer"}, "MI/MJ [+ SAnn LF] -> A+25.0000C00, per switchbox channel",
       [](const std::string&, const Options&) { return std::make_unique<F250>(); }},
      {{"ASL F200 2-Chan", "ASL F200 8-Chan"}, "MEASURE:CHANNEL? n -> n,value, CEL (option channels=N)",
       [](const std::string& name, const Options& o) {
         return std::make_unique<F200>(optionInt(o, "channels", name.find("8-Chan") != std::string::npos ? 8 : 2));
       }},
      {{"ASL F150 Precision Thermometer"}, "MEASURE:CHANNEL? A0..B4 -> A0,value; FETCH:VOLT?",
       [](const std::string&, const Options&) { return std::make_unique<F150>(); }},
  };
}

}  // namespace vantrel::sim
