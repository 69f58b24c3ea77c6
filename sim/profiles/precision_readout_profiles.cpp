// The precision readouts.
//  Cropico 3001, Techne Accu-Temp ll: commands end with LF. "CONF:CHAN <row>", a configuration
//    string, "SENSE:TEMP:UNIT C|F|K", "MEASURE:CHANNEL? <row>" -> "<row>,<value>" CR LF in the
//    chosen unit, then "FETCH:FRES?" (ohms) or "FETCH:VOLT?" (mV) -> "<row>,<value>" CR LF.
//    Rows A0, A1..A4, B0, B1..B4 read channels 0..9 of the environment. Option "ending=lf" ends
//    replies with LF alone. With vary=1 readings are "<row>, +<value>" and FETCH answers the bare
//    number.
//  Labfacility Tempmaster, Labcal Plus: commands end with LF CR. "INPUT A|B", "UNITS C|F|K|OHMS|mV",
//    "MEASURE" -> status character, value, CR LF; input A reads channel 0, B channel 5. Option
//    "status=N" answers with status N. With vary=1 the value is signed after a blank ("0 +25.000").
//  Brenlow RT-31: commands end with CR. "HR", "IN A|B", "UN C|F|K|OH|mV", "SE <sensor>",
//    "MEASURE" -> value CR LF; input A reads channel 0, B channel 5. With vary=1 the value is signed
//    and led by a blank.
#include <map>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

std::string signedText(const std::string& number) { return number.starts_with('-') ? number : "+" + number; }

int channelIndex(const std::string& row) {
  if (row.size() != 2 || (row[0] != 'A' && row[0] != 'B') || row[1] < '0' || row[1] > '4') return 0;
  return (row[0] == 'B' ? 5 : 0) + (row[1] - '0');
}

// Temperature in the unit a command named, or the probe's raw output.
double inUnit(double celsius, const std::string& unit) {
  if (unit == "F") return celsius * 9.0 / 5.0 + 32.0;
  if (unit == "K") return celsius + 273.15;
  if (unit == "OHMS" || unit == "OH") return 100.0 * (1.0 + 0.00385 * celsius);
  if (unit == "mV") return 0.0517 * celsius;
  return celsius;
}

class ConfScan final : public LineProfile {
 public:
  ConfScan(std::string identity, const Options& options) : LineProfile('\n'), identity_(std::move(identity)) {
    if (auto it = options.find("ending"); it != options.end() && it->second == "lf") ending_ = "\n";
  }
  void onCommand(const std::string& command, Output& out) override {
    if (command == "*IDN?") {
      out.write(identity_ + ending_, 50);
    } else if (command.starts_with("CONF:CHAN ")) {
      channel_ = command.substr(10);
    } else if (command.starts_with("CONF:TEMP:")) {
      configs_[channel_] = command;
    } else if (command.starts_with("SENSE:TEMP:UNIT ")) {
      unit_ = command.substr(16);
    } else if (command.starts_with("MEASURE:CHANNEL? ")) {
      measured_ = command.substr(17);
      last_ = env.reading(channelIndex(measured_));
      const std::string value = fixed(inUnit(last_, unit_), 3);
      out.write(measured_ + (vary ? ", " + signedText(value) : "," + value) + ending_, 100);
    } else if (command == "FETCH:FRES?") {
      out.write((vary ? "" : measured_ + ",") + fixed(inUnit(last_, "OHMS"), 4) + ending_, 50);
    } else if (command == "FETCH:VOLT?") {
      out.write((vary ? "" : measured_ + ",") + fixed(inUnit(last_, "mV"), 4) + ending_, 50);
    }
  }

 private:
  std::string identity_;
  std::string ending_ = "\r\n";
  std::string channel_ = "A0", unit_ = "C", measured_ = "A0";
  std::map<std::string, std::string> configs_;
  double last_ = 0.0;
};

class TwoInput final : public LineProfile {
 public:
  explicit TwoInput(const Options& options) : LineProfile('\n') {
    if (auto it = options.find("status"); it != options.end() && it->second.size() == 1) status_ = it->second[0];
  }
  void onCommand(const std::string& raw, Output& out) override {
    // Commands end with LF CR: the CR of one arrives at the start of the next.
    const std::string command = !raw.empty() && raw.front() == '\r' ? raw.substr(1) : raw;
    if (command == "INPUT A" || command == "INPUT B") {
      input_ = command.back() == 'A' ? 0 : 1;
    } else if (command.starts_with("UNITS ")) {
      units_[input_] = command.substr(6);
    } else if (command == "MEASURE") {
      const double v = inUnit(env.reading(input_ * 5), units_[input_]);
      out.write(std::string(1, status_) + (vary ? " " + signedText(fixed(v, 3)) : fixed(v, 3)) + "\r\n", 100);
    }
  }

 private:
  char status_ = '0';
  int input_ = 0;
  std::string units_[2] = {"C", "C"};
};

class Rt31 final : public LineProfile {
 public:
  Rt31() : LineProfile('\r') {}
  void onCommand(const std::string& command, Output& out) override {
    if (command == "IN A" || command == "IN B") input_ = command.back() == 'A' ? 0 : 1;
    else if (command.starts_with("UN ")) units_[input_] = command.substr(3);
    else if (command == "MEASURE") {
      const std::string value = fixed(inUnit(env.reading(input_ * 5), units_[input_]), 3);
      out.write((vary ? " " + signedText(value) : value) + "\r\n", 100);
    }
  }

 private:
  int input_ = 0;
  std::string units_[2] = {"C", "C"};
};

}  // namespace

std::vector<ProfileInfo> precisionReadoutProfiles() {
  return {
      {{"Cropico 3001"}, "CONF:CHAN, configuration, MEASURE:CHANNEL? and FETCH (ending=lf)",
       [](const std::string&, const Options& o) { return std::make_unique<ConfScan>("CROPICO,3001,0,1.2", o); }},
      {{"Techne Accu-Temp ll"}, "CONF:CHAN, configuration, MEASURE:CHANNEL? and FETCH (ending=lf)",
       [](const std::string&, const Options& o) { return std::make_unique<ConfScan>("TECHNE,ACCU-TEMP II,0,2.0", o); }},
      {{"Labfacility Tempmaster", "Labcal Plus"}, "INPUT/UNITS/MEASURE cycle, status then value (status=N)",
       [](const std::string&, const Options& o) { return std::make_unique<TwoInput>(o); }},
      {{"Brenlow RT-31"}, "two-letter commands ending with CR, MEASURE -> value",
       [](const std::string&, const Options&) { return std::make_unique<Rt31>(); }},
  };
}

}  // namespace vantrel::sim
