#include "devices/thermometers/jofra_dti.h"

#include "devices/framework/binary_reading.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

InstrumentInfo jofraInfo() {
  InstrumentInfo info;
  info.title = "Jofra DTI-1000 ";
  info.cycle = CycleKind::Block;
  info.serial.baudRate = 2400;
  info.serial.dataBits = 8;
  info.serial.parity = Parity::Even;
  info.serial.stopBits = 1;
  info.serial.clearFlowControl = false;
  info.timerMs = 100;  // the reader; the send steps run on their own one-shot delays
  info.watchdogMs = JofraDti::kWatchdogMs;
  info.hasGraph = false;
  info.toggles = false;
  info.framing.byCount = true;
  return info;
}

// Below these no reading can be real: a resistance is never negative and no temperature lies
// below absolute zero.
constexpr float kLowestResistance = 0.0f;
constexpr float kLowestTemperature = -273.15f;

std::string floatText(std::string_view four, float lowest) {
  const auto value = plausibleFloat(four, true, lowest);
  return value ? formatFixed(*value, 2) : kInvalidReading;
}

std::string printable(std::string_view text) {
  std::string s;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) s += c;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const char* kUnitsA = "Channel A Units";
const char* kUnitsB = "Channel B Units";

}  // namespace

std::pair<std::string, std::string> parseJofraPair(std::string_view reply, bool resistances) {
  // The reply is known by its length and its floats; its first byte is the instrument's own (the
  // command echoed, or a status byte) and says nothing about the readings. Which quantity the
  // floats are follows from the request: the input is purged before each one, so a reply can only
  // answer the request just sent.
  if (reply.size() != JofraDti::kPairLength) return {kInvalidReading, kInvalidReading};
  const float lowest = resistances ? kLowestResistance : kLowestTemperature;
  return {floatText(reply.substr(1, 4), lowest), floatText(reply.substr(5, 4), lowest)};
}

JofraDti::JofraDti() : Instrument(jofraInfo()) {}

void JofraDti::attached() { engine().setRows({"Ch A", "Ch B"}); }

void JofraDti::begin() {
  step_ = Step::Identify;
  awaitingReply_ = false;
  scheduleSendStep();
}

void JofraDti::scheduleSendStep() { engine().after(kSendIntervalMs, [this] { sendStep(); }); }

void JofraDti::sendStep() {
  engine().log("Reading");
  engine().after(kPurgeDelayMs, [this] {
    // Each request starts from an empty input, so a late byte can never be read as part of
    // this reply.
    engine().purgeInput();
    engine().setExpectedCount(step_ == Step::Identify ? kIdentLength : kPairLength);
    const char command = step_ == Step::Identify ? 'h' : step_ == Step::Resistances ? 'a' : 'b';
    awaitingReply_ = true;
    engine().send(std::string(1, command));
  });
}

void JofraDti::onReply(std::string_view reply) {
  // Bytes that nobody asked for are dropped; answering them would start a second exchange.
  if (!awaitingReply_) return;
  awaitingReply_ = false;
  if (step_ == Step::Identify) {
    const std::string identity = printable(reply.substr(std::min<std::size_t>(1, reply.size())));
    engine().setIdentity(identity);
    engine().logReply(identity);
    step_ = Step::Resistances;
  } else {
    const bool resistances = step_ == Step::Resistances;
    const auto [a, b] = parseJofraPair(reply, resistances);
    engine().logReply(std::string(resistances ? "a " : "b ") + a + " " + b);
    // Each row shows the quantity its settings choose; the other reply leaves it alone.
    const auto show = [&](int row, const std::string& units, const std::string& value) {
      const bool ohms = units == kOhms;
      if (ohms == resistances) engine().publish(row, value, ohms ? "Ohm" : "Cel");
    };
    show(0, unitsA_, a);
    show(1, unitsB_, b);
    engine().setEnabled(0, true);
    engine().setEnabled(1, true);
    step_ = resistances ? Step::Temperatures : Step::Resistances;
  }
  scheduleSendStep();
}

void JofraDti::onWatchdog() {
  // The last readings are no longer current.
  engine().publish(0, kInvalidReading, "");
  engine().publish(1, kInvalidReading, "");
  engine().purgeInput();
  engine().cancelScheduled();
  sendStep();
}

void JofraDti::onClose() { engine().purgeInput(); }

// Each channel shows the quantity its row chooses: temperature or resistance.
const SettingTable<JofraDti>& JofraDti::settingTable() {
  using R = SettingRow<JofraDti>;
  const std::vector<std::string> units{kDegreesC, kOhms};
  static const SettingTable<JofraDti> table({
      R{.name = kUnitsA, .choices = units,
        .get = [](const JofraDti& d) { return d.unitsA_; },
        .set = [](JofraDti& d, const std::string& v) { d.unitsA_ = v; return true; }},
      R{.name = kUnitsB, .choices = units,
        .get = [](const JofraDti& d) { return d.unitsB_; },
        .set = [](JofraDti& d, const std::string& v) { d.unitsB_ = v; return true; }},
  });
  return table;
}

std::vector<SettingDescriptor> JofraDti::settings() const { return settingTable().describe(*this); }

bool JofraDti::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
