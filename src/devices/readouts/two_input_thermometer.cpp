/*
 * Runs a Tempmaster or Labcal Plus through a fixed six-step cycle on engine timers. runStep sends
 * one step and, unless it was "MEASURE", schedules the next step after kCommandGapMs. After
 * "MEASURE" the cycle waits: onReply publishes the reading and schedules the next step, or
 * onWatchdog runs it at once. step_, awaiting_, measuredRow_ and measureSentMs_ carry this state
 * between calls, and model_ refers to one of the static models below.
 */
#include "devices/readouts/two_input_thermometer.h"

#include <algorithm>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/readouts/readout_info.h"
#include "devices/precision/precision_rows.h"

namespace vantrel {

namespace {

InstrumentInfo twoInputInfo(const TwoInputModel& m) {
  // NUL, LF, space and "," bytes are never stored.
  return precisionReadoutInfo(m.title, TwoInputThermometer::kReplyTimeoutMs, '\r', std::string("\0\n ,", 4));
}

// Labcal Plus copies this list and appends mV, so the shared indices name the same units in both
// models.
const std::vector<TwoInputUnit> kTempmasterUnits{
    {"Celsius", "UNITS C", "CEL"}, {"Fahrenheit", "UNITS F", "FAH"}, {"Kelvin", "UNITS K", "KEL"},
    {"Ohms", "UNITS OHMS", "Ohms"}};

const char* const kInputs[] = {"INPUT A", "INPUT B"};
const char* const kUnitSettings[] = {"Input A Units", "Input B Units"};

}  // namespace

const TwoInputModel& tempmasterModel() {
  static const TwoInputModel m{.catalogueName = "Labfacility Tempmaster",
                               .windowClass = "TTempmasterWindow",
                               .title = "Tempmaster Digital Thermometer",
                               .units = kTempmasterUnits,
                               .logsStatus = false};
  return m;
}

const TwoInputModel& labcalPlusModel() {
  static const TwoInputModel m{.catalogueName = "Labcal Plus",
                               .windowClass = "TLabCalPlusWindow",
                               .title = "Labcal Plus Digital Thermometer",
                               .units =
                                   [] {
                                     auto u = kTempmasterUnits;
                                     u.push_back({"mV", "UNITS mV", "mV"});
                                     return u;
                                   }(),
                               .logsStatus = true};
  return m;
}

const std::vector<const TwoInputModel*>& twoInputModels() {
  static const std::vector<const TwoInputModel*> all{&tempmasterModel(), &labcalPlusModel()};
  return all;
}

std::string labcalStatusText(char status) {
  static const char* const kTexts[] = {"Data OK",      "Calibration Lost", "No A-B available",      "Broken Probe",
                                       "Command Error", "Low Battery",     "TC mVolts out of range"};
  // Example: '3' gives "Broken Probe"; any character outside '0' to '6' gives an empty text.
  return status >= '0' && status <= '6' ? kTexts[status - '0'] : "";
}

std::string parseTwoInputReading(std::string_view reply) {
  // Example: "023.5" is parsed from "23.5"; an empty reply, or one whose status is not '0', gives
  // "-1000".
  if (reply.empty() || reply.front() != '0') return kInvalidReading;
  return parsePlainValue(reply.substr(1));
}

TwoInputThermometer::TwoInputThermometer(const TwoInputModel& model) : Instrument(twoInputInfo(model)), model_(model) {}

// Row index equals input index, which runStep relies on when step 2 measures row 0 and step 5
// measures row 1.
void TwoInputThermometer::attached() { engine().setRows({"A0", "B0"}); }

std::string TwoInputThermometer::stepCommand(int step) const {
  // Steps 0 to 2 belong to input A and 3 to 5 to input B. Example: step 4 gives input 1 and 4 % 3
  // = 1, so it sends B's unit command.
  const int input = step < 3 ? 0 : 1;
  switch (step % 3) {
    case 0: return kInputs[input];
    case 1: return model_.units[unit_[input]].command;
    default: return "MEASURE";
  }
}

void TwoInputThermometer::begin() {
  awaiting_ = false;
  measuredRow_ = -1;
  engine().setActiveChannel(0);
  runStep(0);
}

void TwoInputThermometer::scheduleStep(int step, std::int64_t delayMs) {
  engine().after(delayMs, [this, step] { runStep(step); });
}

void TwoInputThermometer::runStep(int step) {
  DeviceEngine& e = engine();
  // Wraps the cycle: step 5 + 1 becomes 0.
  step_ = step % kSteps;
  const std::string command = stepCommand(step_);
  if (step_ % 3 == 2) {
    // Only the reply to this "MEASURE" is this input's reading.
    e.purgeInput();
    // Example: step 5 measures row 5 / 3 = 1, input B.
    measuredRow_ = step_ / 3;
    e.setActiveChannel(measuredRow_);
    awaiting_ = true;
    // Taken before sending, so onReply can keep the gap from this command to the next at
    // kCommandGapMs.
    measureSentMs_ = e.clock().nowMs();
  }
  e.log(command);
  e.send(command + "\n\r");
  // After "MEASURE" the cycle holds until the reply (or the reply time-out) arrives.
  if (!awaiting_) scheduleStep(step_ + 1, kCommandGapMs);
}

void TwoInputThermometer::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  // Status is logged for every reply on models that log it, including replies that carry no
  // reading.
  if (model_.logsStatus && !reply.empty()) {
    const std::string text = labcalStatusText(reply.front());
    e.log("Status: " + (text.empty() ? std::string(1, reply.front()) : text));
  }
  if (!awaiting_) return;  // answers to "INPUT" and "UNITS" carry no reading
  awaiting_ = false;
  e.showReply(std::string(reply));
  const int input = measuredRow_;
  e.publish(input, parseTwoInputReading(reply), model_.units[unit_[input]].text);
  const std::int64_t elapsed = e.clock().nowMs() - measureSentMs_;
  // The next step waits only for what remains of the gap: a reply 120 ms after "MEASURE" schedules
  // it 380 ms later, and a reply after 700 ms schedules it at once.
  scheduleStep(step_ + 1, std::max<std::int64_t>(0, kCommandGapMs - elapsed));
}

void TwoInputThermometer::onWatchdog() {
  // The engine has marked the measured input "-1000"; the cycle goes on with the next command.
  engine().cancelScheduled();
  engine().purgeInput();
  awaiting_ = false;
  runStep(step_ + 1);
}

void TwoInputThermometer::onClose() {
  awaiting_ = false;
  engine().log("LOCAL");
  // Sent directly, not through a timer.
  engine().send("LOCAL\n\r");
}

const SettingTable<TwoInputThermometer>& TwoInputThermometer::settingTable() {
  using T = TwoInputThermometer;
  using R = SettingRow<T>;
  // Built once and shared by both models, so each row reads its choices from the instance's model
  // through choicesOf rather than holding a fixed list.
  static const SettingTable<T> table([] {
    std::vector<R> rows;
    // The model's units, in its order.
    for (int input = 0; input < 2; ++input)
      rows.push_back(R{.name = kUnitSettings[input],
                       .kind = SettingDescriptor::Kind::Choice,
                       .get = [input](const T& t) { return std::string(t.model_.units[t.unit_[input]].choice); },
                       .set =
                           [input](T& t, const std::string& v) {
                             const auto& units = t.model_.units;
                             const auto it = std::find_if(units.begin(), units.end(),
                                                          [&](const TwoInputUnit& u) { return v == u.choice; });
                             // Relies on the table passing only listed choices; the index is the
                             // unit's place in the model's list.
                             t.unit_[input] = static_cast<int>(it - units.begin());
                             return true;
                           },
                       .choicesOf =
                           [](const T& t) {
                             std::vector<std::string> choices;
                             for (const auto& u : t.model_.units) choices.push_back(u.choice);
                             return choices;
                           }});
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> TwoInputThermometer::settings() const { return settingTable().describe(*this); }

bool TwoInputThermometer::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
