#include "devices/thermometers/dostmann_atp4200.h"

#include "devices/framework/binary_reading.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

InstrumentInfo atp4200Info(const Atp4200Model& model) {
  InstrumentInfo info;
  info.title = model.title;
  info.cycle = CycleKind::Block;
  info.serial.baudRate = 9600;
  info.serial.dataBits = 8;
  info.serial.parity = Parity::None;
  info.serial.stopBits = 1;
  info.serial.clearFlowControl = true;
  info.serial.purgeAfterSettings = model.purgeAfterSettings;
  info.timerMs = 2000;  // changed by every step
  info.watchdogMs = DostmannAtp4200::kWatchdogMs;
  info.selectableUnits = true;
  info.shiftOnPublish = false;  // every completed reply shifts, not only the readings
  info.framing.byCount = true;
  return info;
}

std::string byteText(std::uint8_t b) { return "< " + std::to_string(b) + " >"; }

}  // namespace

const Atp4200Model& atp4200Model() {
  static const Atp4200Model m{.catalogueName = "Dostmann ATP4200",
                              .windowClass = "TDostmann4200Window",
                              .title = "DOSTMANN ATP4200",
                              .purgeAfterSettings = false};
  return m;
}

const Atp4200Model& ddm1000Model() {
  static const Atp4200Model m{.catalogueName = "Dostmann DDM1000",
                              .windowClass = "TDostmannDMM1000Window",
                              .title = "DOSTMANN DDM1000",
                              .purgeAfterSettings = true};
  return m;
}

std::string parseAtp4200Reading(std::string_view reply) {
  // A read is answered by five bytes, the float in the last four. The first byte is the
  // instrument's (ACK from the ones we know, a status byte from others) and is not checked, except
  // that a NAK there refuses the read: the bytes after it are not a reading.
  if (reply.size() != 5 || static_cast<std::uint8_t>(reply[0]) == DostmannAtp4200::kNak) return kInvalidReading;
  const auto value = plausibleFloat(reply.substr(1), false, -274.0);
  return value ? formatFixed(*value, 4) : kInvalidReading;
}

const char* atp4200UnitText(int code) {
  switch (code) {
    case 0: return "Probe";
    case 1: return "Cel";
    case 2: return "K";
    case 3: return "Fah";
    default: return "";
  }
}

int atp4200CodeForDialogEntry(int index) {
  static const int kCodes[] = {1, 3, 2, 0};  // Celsius, Fahrenheit, Kelvin, Probe Output
  return index >= 0 && index < 4 ? kCodes[index] : -1;
}

DostmannAtp4200::DostmannAtp4200(const Atp4200Model& model) : Instrument(atp4200Info(model)) {}

void DostmannAtp4200::attached() { engine().setRows({"Chan 1", "Chan 2"}); }

void DostmannAtp4200::begin() {
  if (!engine().initialised()) unitCodes_ = {1, 0};
  restartSteps();
}

void DostmannAtp4200::restartSteps() {
  step_ = Step::None;
  // Whatever is still on its way belongs to the abandoned exchange.
  engine().purgeInput();
  advance();
}

void DostmannAtp4200::command(std::string bytes, std::size_t expected, int intervalMs, Step next,
                              std::string logText) {
  // A byte left over from the last reply would otherwise pair with this command and put every
  // following reply out of step.
  engine().purgeInput();
  engine().setExpectedCount(expected);
  engine().setTimerInterval(intervalMs);
  engine().log(std::move(logText));
  step_ = next;
  engine().send(bytes);
}

void DostmannAtp4200::advance() {
  using namespace std::string_literals;
  const auto unitCommand = [this](int channel, Step next) {
    const int code = unitCodes_[channel];
    command("\x75"s + static_cast<char>(code), 1, 2000, next, "Set Units " + std::to_string(code));
  };
  switch (step_) {
    case Step::None: command("\x62"s, 16, 1000, Step::SN, "Read Serial Number"); break;
    case Step::SN: command("\x64"s, 1, 1000, Step::NC, "Read Number of Channels"); break;
    case Step::NC: command("\x77\x00\x01"s, 1, 500, Step::S0, "Set Channel"); break;
    case Step::S0: unitCommand(0, Step::SU0); break;
    case Step::SU0: command("\x68\x00"s, 5, 500, Step::R0, "Read Channel"); break;
    case Step::R0: command("\x77\x01\x01"s, 1, 500, Step::S1, "Set Channel"); break;
    case Step::S1: unitCommand(1, Step::SU1); break;
    case Step::SU1: command("\x68\x01"s, 5, 500, Step::R1, "Read Channel"); break;
    case Step::R1: command("\x77\x00\x01"s, 1, 500, Step::S0, "Set Channel"); break;
  }
}

bool DostmannAtp4200::beforeDrain(std::size_t waiting) {
  loneByte_ = waiting == 1;
  return true;
}

void DostmannAtp4200::onByte(std::uint8_t byte) {
  if (loneByte_) {
    if (byte == kAck) engine().log("<ACK>");
    if (byte == kNak) engine().log("<NAK>");
    engine().log(byteText(byte));
  }
  // A NAK as the first byte of a read reply is the whole reply: end it here so the step
  // machine can restart. A 0x15 inside the float bytes is data and changes nothing.
  if (byte == kNak && engine().buffer().empty() && engine().expectedCount() == 5) engine().setExpectedCount(1);
}

void DostmannAtp4200::onReply(std::string_view reply) {
  const bool reading = step_ == Step::R0 || step_ == Step::R1;
  if (reply.size() > 1) {
    engine().log(std::string(reply));
  } else if (!loneByte_) {
    // Logged already when it came alone.
    if (!reply.empty() && static_cast<std::uint8_t>(reply[0]) == kNak) engine().log("<NAK>");
    engine().log(byteText(reply.empty() ? 0 : static_cast<std::uint8_t>(reply[0])));
  }
  if (reading && reply.size() == 1 && static_cast<std::uint8_t>(reply[0]) == kNak) {
    restartSteps();
    return;
  }
  if (reading) {
    const int channel = step_ == Step::R0 ? 0 : 1;
    const std::string value = parseAtp4200Reading(reply);
    engine().log(value);
    engine().publish(channel, value, atp4200UnitText(unitCodes_[channel]));
    engine().setActiveChannel(channel);
  }
  if (step_ == Step::SN) engine().setInitialised(true);
  engine().shiftHistory();
  advance();
}

void DostmannAtp4200::onWatchdog() {
  // Silent for too long: the last readings are no longer current. Start again from the port
  // up, as the Start button would.
  engine().publish(0, kInvalidReading, "");
  engine().publish(1, kInvalidReading, "");
  engine().shiftHistory();
  step_ = Step::None;
  engine().start();
}

void DostmannAtp4200::onClose() { engine().send(std::string(5, '\0')); }

void DostmannAtp4200::onUnitsChosen(int row, int index) {
  const int code = atp4200CodeForDialogEntry(index);
  if (code >= 0 && row >= 0 && row < 2) unitCodes_[row] = code;
}

}  // namespace vantrel
