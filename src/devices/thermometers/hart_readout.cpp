/*
 * Drives the HART 1502 and 1529 readouts, whose commands end in CR and replies in LF. HartReadout
 * holds the shared flow. begin() clears the identity flag and calls the model's opening().
 * onReply() notes the identity and calls handleReply() with the last command minus its CR.
 * beforeDrain() handles poll ticks that find nothing waiting. Each model keeps one request
 * outstanding: a reading reply sends the next read, and a silent tick restarts the loop.
 */
#include "devices/thermometers/hart_readout.h"

#include <cctype>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

constexpr const char* kIdentify = "*IDN?";

InstrumentInfo hartInfo(std::string title, bool selectableUnits) {
  InstrumentInfo info;
  info.title = std::move(title);
  info.cycle = CycleKind::Block;
  info.serial.baudRate = 2400;
  info.serial.dataBits = 8;
  info.serial.parity = Parity::None;
  info.serial.stopBits = 1;
  info.serial.clearFlowControl = false;
  info.timerMs = HartReadout::kTickMs;
  info.toggles = true;
  info.tickColumn = 5;
  info.selectableUnits = selectableUnits;
  info.unitsHandlerOnCancel = selectableUnits;
  info.framing.terminator = '\n';
  info.framing.dropped = std::string("\0\r ", 3);
  info.framing.cut = 1;
  return info;
}

// Always yields at least one field: "a,,b" gives "a", "" and "b", and an empty text gives one
// empty field. The views point into text, so that string must outlive them.
std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string numberOrInvalid(std::string_view text) {
  if (!parseInstrumentFloat(text)) return kInvalidReading;
  return toUserDecimal(text);
}

}  // namespace

std::string parseHart1502Reading(std::string_view reply) {
  // The readout answers in plain text with one number ("T: 25.123 C"). Bytes outside printable
  // text, or number characters in more than one place, mean line noise rather than a reading.
  std::string digits;
  // Counts separate runs of number characters. "T1:25.1" has the runs "1" and "25.1", so it is
  // rejected rather than read as 125.1.
  int runs = 0;
  bool inRun = false;
  for (char c : reply) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return kInvalidReading;
    const bool number = std::isdigit(u) || c == '+' || c == '-' || c == '.';
    if (number) {
      digits += c;
      if (!inRun) ++runs;
    }
    inRun = number;
  }
  if (runs != 1) return kInvalidReading;
  return numberOrInvalid(digits);
}

std::pair<std::string, std::string> parseHart1529Reading(std::string_view reply, int code) {
  for (char c : reply)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return {kInvalidReading, ""};
  const auto fields = splitFields(reply);
  // Code 3 reads field 1 and any other code, -1 included, reads field 3. So "a,b,c,25.1,C" gives
  // "25.1" with unit "C", and a reply of only four fields gives the value with an empty unit.
  const std::size_t valueField = code == 3 ? 1 : 3;
  if (fields.size() <= valueField) return {kInvalidReading, ""};
  const std::string value = numberOrInvalid(fields[valueField]);
  if (value == kInvalidReading) return {kInvalidReading, ""};
  if (code == 3) return {value, "Probe"};
  return {value, fields.size() > 4 ? std::string(fields[4]) : std::string()};
}

// --- shared ---------------------------------------------------------------------------------

HartReadout::HartReadout(std::string title, bool selectableUnits)
    : Instrument(hartInfo(std::move(title), selectableUnits)) {}

void HartReadout::begin() {
  identitySeen_ = false;
  opening();
}

void HartReadout::command(const std::string& text) { engine().send(text + "\r"); }

void HartReadout::commandAfter(std::int64_t ms, const std::string& text) { engine().sendAfter(ms, text + "\r"); }

// Stripping the CR lets handlers compare with kIdentify and test prefixes exactly as they are
// written.
std::string HartReadout::lastCommandText() const {
  std::string c = engine().lastCommand();
  if (!c.empty() && c.back() == '\r') c.pop_back();
  return c;
}

bool HartReadout::beforeDrain(std::size_t waiting) {
  if (waiting > 0) return true;
  // Half a line that never finished belongs to no later reply.
  engine().clearBuffer();
  // Before identification, "*IDN?" is sent again only when the engine reports no timed action
  // still to come.
  if (identitySeen_) {
    silentTick();
  } else if (engine().msUntilNextAction() == std::nullopt) {
    // The identity reply was lost: ask again rather than wait for ever.
    command(kIdentify);
  }
  return true;
}

void HartReadout::onReply(std::string_view reply) {
  engine().logReply(reply);
  engine().showReply(std::string(reply));
  // Any reply containing "HART" counts, not only the answer to "*IDN?". From then on, empty ticks
  // report silence instead of asking again.
  if (reply.find("HART") != std::string_view::npos) identitySeen_ = true;
  handleReply(reply, lastCommandText());
}

// --- 1502 -----------------------------------------------------------------------------------

Hart1502::Hart1502() : HartReadout("HART 1502 Readout", false) {}

void Hart1502::attached() { engine().setRows({"CH 1"}); }

void Hart1502::opening() {
  engine().setRows({"CH 1"});
  engine().setEnabled(0, true);
  command(kIdentify);
}

void Hart1502::handleReply(std::string_view reply, const std::string& lastCommand) {
  // A last command containing 'T' or "SENS" counts as a read, which covers the "T1" sent by
  // silentTick(). Each read reply sends "T" again, and replies to any other command are ignored.
  if (lastCommand == kIdentify) {
    engine().setIdentity(std::string(reply));
    command("T");
  } else if (lastCommand.find('T') != std::string::npos || lastCommand.find("SENS") != std::string::npos) {
    engine().publish(0, parseHart1502Reading(reply), "Probe");
    command("T");
  }
}

void Hart1502::silentTick() {
  engine().publish(0, kInvalidReading, "");
  command("T1");
}

// --- 1529 -----------------------------------------------------------------------------------

Hart1529::Hart1529() : HartReadout("HART 1529", true) {}

void Hart1529::attached() { engine().setRows({"CH 1", "CH 2", "CH 3", "CH 4"}); }

// The three opening commands go out 0, 50 and 100 ms after the start. Unit codes start at 0 and
// row 0 is active, so the identity reply is followed by "MEAS? 1".
void Hart1529::opening() {
  engine().setRows({"CH 1", "CH 2", "CH 3", "CH 4"});
  for (int r = 0; r < kChannels; ++r) engine().setEnabled(r, true);
  unitCodes_.fill(0);
  engine().setActiveChannel(0);
  command("FORM:STAM ON");
  commandAfter(kCommandGapMs, "ROUT:SCAN 1,2,3,4");
  commandAfter(2 * kCommandGapMs, kIdentify);
}

// Numbers on the wire are 1-based: row 2 with code 3 gives "SENS3:DATA?", and with any other code
// "MEAS? 3".
std::string Hart1529::measureCommand(int row) const {
  const std::string n = std::to_string(row + 1);
  return unitCodes_.at(row) == 3 ? "SENS" + n + ":DATA?" : "MEAS? " + n;
}

void Hart1529::handleReply(std::string_view reply, const std::string& lastCommand) {
  if (lastCommand == kIdentify) {
    engine().setIdentity(std::string(reply));
    const int active = engine().activeChannel();
    if (active >= 0) command(measureCommand(active));
    return;
  }
  // Replies that arrive while "FORM", "ROUT" or "UNIT" was the last command stop here, so only
  // reading replies publish and advance.
  if (!lastCommand.starts_with("MEAS? ") && !lastCommand.starts_with("SENS")) return;
  const int active = engine().activeChannel();
  if (active < 0) return;
  const auto [value, units] = parseHart1529Reading(reply, unitCodes_[active]);
  engine().publish(active, value, units);
  advanceAndMeasure();
}

void Hart1529::advanceAndMeasure() {
  const int next = engine().nextEnabledRow(engine().activeChannel());
  if (next < 0) return;  // nothing to read until a channel is enabled again
  engine().setActiveChannel(next);
  static const char* kUnitCommands[] = {"UNIT:TEMP C", "UNIT:TEMP F", "UNIT:TEMP K"};
  // Codes 0 to 2 get their unit command at once and the read kCommandGapMs later. Codes -1 and 3
  // get only the read.
  const int code = unitCodes_[next];
  if (code >= 0 && code <= 2) command(kUnitCommands[code]);
  commandAfter(kCommandGapMs, measureCommand(next));
}

void Hart1529::silentTick() {
  const int active = engine().activeChannel();
  // Silence is shown only for an enabled active row. The scan moves on either way, so one silent
  // channel does not hold up the others.
  if (active >= 0 && engine().enabledFlags()[active]) engine().publish(active, kInvalidReading, "");
  advanceAndMeasure();
}

void Hart1529::onUnitsChosen(int row, int index) {
  // Accepts -1 as well as 0 to 3. The code is used from the row's next read onward.
  if (row >= 0 && row < kChannels && index >= -1 && index <= 3) unitCodes_[row] = index;
}

}  // namespace vantrel
