#include "devices/thermometers/php_601.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

const char* const kRowNames[2] = {"A0", "B0"};
const char kRemote[] = "System:Remote\r\n";
const char kIdentify[] = "*IDN?\n";
const char kFetch[] = "FETCH:VOLT?\n";
const char kMeasure[] = "MEASURE:CHANNEL? ";

InstrumentInfo php601Info() {
  InstrumentInfo info;
  info.title = "AOiP PHP 601";
  info.cycle = CycleKind::Scan;
  info.serial.baudRate = 9600;
  info.serial.clearFlowControl = false;
  info.timerMs = 500;
  info.watchdogMs = PHP601::kWatchdogMs;
  info.hasGraph = false;
  info.toggles = true;
  info.tickColumn = 5;
  info.selectableUnits = true;
  info.framing.terminator = '\n';
  info.framing.dropped = std::string("\0 ", 2);
  info.framing.cut = 2;
  return info;
}

std::string measureCommand(int row) { return std::string(kMeasure) + kRowNames[row] + "\n"; }

}  // namespace

std::string parsePhp601Value(std::string_view reply, std::size_t maxLength) {
  const std::size_t comma = reply.find(',');
  const std::string_view text = comma == std::string_view::npos ? reply : reply.substr(comma + 1);
  if (text.size() > maxLength || !parseInstrumentFloat(text)) return kInvalidReading;
  return toUserDecimal(text);
}

std::string php601UnitText(int unitCode) {
  static const char* const kTexts[] = {"C", "F", "K", "Probe"};
  return unitCode >= 0 && unitCode < 4 ? kTexts[unitCode] : "";
}

std::string php601UnitCommand(int unitCode) {
  static const char* const kUnits[] = {"C", "F", "K"};
  return std::string("SENSE:TEMP:UNIT ") + (unitCode >= 0 && unitCode < 3 ? kUnits[unitCode] : "K") + "\n";
}

PHP601::PHP601() : Instrument(php601Info()) {}

void PHP601::attached() { engine().setRows({kRowNames[0], kRowNames[1]}); }

void PHP601::sendCommand(const std::string& command) {
  // The instrument wants an extra line feed after every command; the log leaves the last
  // character of the command out.
  engine().send(command + "\n");
  engine().log(command.substr(0, command.empty() ? 0 : command.size() - 1));
  lastCommand_ = command;
}

void PHP601::begin() {
  lastCommand_.clear();
  engine().setActiveChannel(-1);
  sendCommand(kRemote);
  engine().after(kIdentifyDelayMs, [this] { sendCommand(kIdentify); });
}

int PHP601::otherRow() const {
  // Alternates between the two rows, staying on one when the other is disabled.
  return engine().nextEnabledRow(engine().activeChannel());
}

void PHP601::requestReading(int row) {
  engine().setActiveChannel(row);
  if (row < 0) return;  // nothing enabled: wait
  // A late answer to an earlier read must not pass for this row's reading.
  engine().purgeInput();
  if (unitCodes_[row] == 3) {
    sendCommand(kFetch);
    return;
  }
  sendCommand(php601UnitCommand(unitCodes_[row]));
  engine().after(kMeasureDelayMs, [this, row] { sendCommand(measureCommand(row)); });
}

void PHP601::onReply(std::string_view reply) {
  engine().showReply(std::string(reply));
  if (lastCommand_ == kIdentify) {
    engine().setIdentity(std::string(reply));
    requestReading(otherRow());
    return;
  }
  const bool measure = lastCommand_.starts_with(kMeasure);
  const bool fetch = lastCommand_.starts_with("FETCH");
  if (!measure && !fetch) return;  // not a reading: the next command is already on its way
  const int active = engine().activeChannel();
  if (measure) {
    // The reply names its channel. One that names neither is malformed: the channel that was
    // asked for shows the invalid code rather than keep its last value.
    int row = -1;
    for (int r = 0; r < 2; ++r)
      if (reply.find(kRowNames[r]) != std::string_view::npos) row = r;
    const std::string value = row >= 0 ? parsePhp601Value(reply, kMeasureMaxLength) : kInvalidReading;
    if (row < 0) row = active;
    if (row >= 0 && unitCodes_[row] != 3) engine().publish(row, value, php601UnitText(unitCodes_[row]));
  } else if (active >= 0) {
    engine().publish(active, parsePhp601Value(reply, kFetchMaxLength), php601UnitText(unitCodes_[active]));
  }
  requestReading(otherRow());
}

void PHP601::onWatchdog() {
  engine().cancelScheduled();
  const int row = otherRow();
  engine().setActiveChannel(row);
  if (row < 0) return;
  sendCommand(php601UnitCommand(unitCodes_[row]));
  engine().after(kRestartDelayMs, [this, row] { sendCommand(measureCommand(row)); });
}

void PHP601::onClose() { engine().purgeInput(); }

void PHP601::onUnitsChosen(int row, int index) {
  if (row < 0 || row > 1 || index < 0 || index > 3) return;
  unitCodes_[row] = index;
}

}  // namespace vantrel
