#include "devices/readouts/rt31.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/readouts/precision_text.h"

namespace vantrel {

namespace {

const char* const kSensors[] = {"PRT", "B", "C", "D", "E", "J", "K", "N", "R", "S", "T"};
struct Rt31Unit {
  const char* choice;
  const char* command;
  const char* text;
};
const Rt31Unit kUnits[] = {{"C", "UN C", "C"}, {"F", "UN F", "F"}, {"K", "UN K", "K"},
                           {"Ohms", "UN OH", "Ohms"}, {"mV", "UN mV", "mV"}};
const char* const kInputs[] = {"IN A", "IN B"};
const char* const kUnitSettings[] = {"Input A Units", "Input B Units"};

InstrumentInfo rt31Info() {
  InstrumentInfo info;
  info.title = "Brenlow RT-31";
  info.cycle = CycleKind::Scan;
  info.serial.baudRate = 9600;
  info.serial.clearFlowControl = false;
  info.timerMs = 500;
  info.watchdogMs = RT31::kReplyTimeoutMs;
  info.toggles = true;
  info.tickColumn = 6;
  info.framing.terminator = '\r';
  info.framing.dropped = std::string("\0", 1);
  info.framing.cut = 1;
  return info;
}

}  // namespace

std::string parseRt31Reading(std::string_view reply) {
  // The LF of the previous reply's CR LF begins this one.
  while (!reply.empty() && (reply.front() == '\n' || reply.front() == ' ')) reply.remove_prefix(1);
  reply = withoutLineEnd(reply);
  while (!reply.empty() && reply.back() == ' ') reply.remove_suffix(1);
  return valueOrInvalid(reply);
}

RT31::RT31() : Instrument(rt31Info()) {}

void RT31::attached() {
  sender_.emplace(engine(), kByteGapMs);
  engine().setRows({"A0", "B0"});
}

void RT31::command(const std::string& text, int gapMs) {
  sender_->queueAction([this, text] {
    engine().log(text + "   " + std::to_string(engine().activeChannel() + 1));
  });
  sender_->queue(text + "\r", gapMs);
}

void RT31::begin() {
  awaiting_ = false;
  measuredRow_ = -1;
  engine().setActiveChannel(0);
  sender_->restart();
  command("HR", kCommandGapMs);
  command(kInputs[0], kCommandGapMs);
  command(kUnits[unit_[0]].command, kCommandGapMs);
  command(std::string("SE ") + kSensors[sensor_], kSensorSettleMs);
  sender_->queueAction([this] {
    engine().port().purgeTransmit();
    engine().purgeInput();
  });
  queueMeasure(0);
}

void RT31::queueMeasure(int row) {
  sender_->queueAction([this, row] {
    // Only the reply to this "MEASURE" is the row's reading.
    engine().purgeInput();
    measuredRow_ = row;
  });
  sender_->queueAction([this] { engine().log("MEASURE   " + std::to_string(engine().activeChannel() + 1)); });
  sender_->queue("MEASURE\r", 0, [this] { awaiting_ = true; });
}

void RT31::measureRow(int row) {
  engine().setActiveChannel(row);
  sender_->restart();
  command(kInputs[row], kCommandGapMs);
  command(kUnits[unit_[row]].command, kCommandGapMs);
  queueMeasure(row);
}

void RT31::onReply(std::string_view reply) {
  if (!awaiting_ || measuredRow_ < 0 || measuredRow_ > 1) return;
  awaiting_ = false;
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  e.publish(measuredRow_, parseRt31Reading(reply), kUnits[unit_[measuredRow_]].text);
  const int next = e.nextEnabledRow(measuredRow_);
  if (next >= 0) measureRow(next);
}

void RT31::onWatchdog() {
  engine().cancelScheduled();
  awaiting_ = false;
  const int next = engine().nextEnabledRow(engine().activeChannel());
  if (next >= 0) measureRow(next);
}

void RT31::onClose() {
  awaiting_ = false;
  engine().log("LOCAL");
  // The port closes right after: the bytes cannot wait for pacing.
  engine().send("LOCAL\r");
}

std::vector<SettingDescriptor> RT31::settings() const {
  using K = SettingDescriptor::Kind;
  std::vector<std::string> sensors(std::begin(kSensors), std::end(kSensors));
  std::vector<std::string> units;
  for (const auto& u : kUnits) units.push_back(u.choice);
  return {{"Sensor", "Sensor", K::Choice, sensors, kSensors[sensor_], true},
          {kUnitSettings[0], kUnitSettings[0], K::Choice, units, kUnits[unit_[0]].choice, true},
          {kUnitSettings[1], kUnitSettings[1], K::Choice, units, kUnits[unit_[1]].choice, true}};
}

bool RT31::setSetting(const std::string& name, const std::string& value) {
  if (name == "Sensor") {
    for (int i = 0; i < static_cast<int>(std::size(kSensors)); ++i)
      if (value == kSensors[i]) return sensor_ = i, true;
    return false;
  }
  for (int input = 0; input < 2; ++input) {
    if (name != kUnitSettings[input]) continue;
    for (int i = 0; i < static_cast<int>(std::size(kUnits)); ++i)
      if (value == kUnits[i].choice) return unit_[input] = i, true;
    return false;
  }
  return false;
}

}  // namespace vantrel
