/*
 * Runs the scan cycle of the AOiP PHP 601 family. It sends "System:Remote", then, depending on the
 * model, "*IDN?" or the first reading, then reads one enabled row at a time, moving on when that
 * row's reading arrives. Rows with unit codes 0 to 2 get a unit command and, a second later,
 * "MEASURE:CHANNEL? <name>". Probe rows (code 3) are fetched directly or, where the model asks,
 * measured first and then fetched. lastCommand_ decides how each reply is read, and fetchPending_
 * marks the measure-then-fetch step.
 */
#include "devices/thermometers/php_601.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

const char kRemote[] = "System:Remote\r\n";
const char kIdentify[] = "*IDN?\n";
const char kFetch[] = "FETCH:VOLT?\n";
const char kMeasure[] = "MEASURE:CHANNEL? ";
const char kExpansionA[] = "A Expansion Fitted";
const char kExpansionB[] = "B Expansion Fitted";

InstrumentInfo php601Info(const Php601Model& m) {
  InstrumentInfo info;
  info.title = m.title;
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

}  // namespace

const Php601Model& php601Model() {
  static const Php601Model m{.title = "AOiP PHP 601",
                             .identify = true,
                             .firstCommandDelayMs = PHP601::kIdentifyDelayMs,
                             .measureMaxLength = PHP601::kMeasureMaxLength,
                             .fetchMaxLength = PHP601::kFetchMaxLength,
                             .expansions = false,
                             .measureBeforeFetch = false};
  return m;
}

// "A0,23.45" gives "23.45", and a reply with no comma is read whole. The limit counts only the
// text after the comma, so with the 7-character measure limit "A0,-123.456" (8 characters) is
// invalid.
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

// Every code outside 0 to 2, probe output included, sets Kelvin.
std::string php601UnitCommand(int unitCode) {
  static const char* const kUnits[] = {"C", "F", "K"};
  return std::string("SENSE:TEMP:UNIT ") + (unitCode >= 0 && unitCode < 3 ? kUnits[unitCode] : "K") + "\n";
}

PHP601::PHP601(const Php601Model& model) : Instrument(php601Info(model)), model_(model) {}

// Rows run A0, B0, then A1 to A4, then B1 to B4, each group only when its expansion is fitted.
// With both fitted there are ten rows.
std::vector<std::string> PHP601::rowNames() const {
  std::vector<std::string> names{"A0", "B0"};
  for (const auto& [fitted, input] : {std::pair{expansionA_, 'A'}, std::pair{expansionB_, 'B'}})
    if (fitted)
      for (char n = '1'; n <= '4'; ++n) names.push_back(std::string{input, n});
  return names;
}

void PHP601::attached() { applySettings(); }

void PHP601::applySettings() {
  names_ = rowNames();
  // Row 1 reads in Celsius, every other row the probe output, until the user chooses.
  std::vector<int> codes(names_.size(), 3);
  codes[0] = 0;
  // Codes are carried over by position, not by name. Existing rows keep theirs, new rows start as
  // probe output, and row 0 starts in Celsius only when there were no codes before.
  for (std::size_t r = 0; r < codes.size() && r < unitCodes_.size(); ++r) codes[r] = unitCodes_[r];
  unitCodes_ = std::move(codes);
  engine().setRows(names_);
}

void PHP601::sendCommand(const std::string& command) {
  // The instrument wants an extra line feed after every command; the log leaves the last
  // character of the command out.
  engine().send(command + "\n");
  engine().log(command.substr(0, command.empty() ? 0 : command.size() - 1));
  // The stored command keeps its own terminator, which is why onReply() can compare it with
  // kIdentify and with the prefixes exactly as they are defined.
  lastCommand_ = command;
}

void PHP601::begin() {
  lastCommand_.clear();
  fetchPending_ = false;
  engine().setActiveChannel(-1);
  sendCommand(kRemote);
  if (model_.identify)
    engine().after(model_.firstCommandDelayMs, [this] { sendCommand(kIdentify); });
  else
    engine().after(model_.firstCommandDelayMs, [this] { requestReading(otherRow()); });
}

int PHP601::otherRow() const {
  // Moves on to the next enabled row, staying on one when the others are disabled.
  return engine().nextEnabledRow(engine().activeChannel());
}

void PHP601::requestReading(int row) {
  engine().setActiveChannel(row);
  fetchPending_ = false;
  if (row < 0) return;  // nothing enabled: wait
  // A late answer to an earlier read must not pass for this row's reading.
  engine().purgeInput();
  const std::string measure = std::string(kMeasure) + names_[row] + "\n";
  // Without measureBeforeFetch, a probe row skips units and measure and is read by "FETCH:VOLT?"
  // alone. Otherwise the units go first and the measure follows kMeasureDelayMs (1000 ms) later.
  // Any reply to the unit command is dropped by onReply() as not a reading.
  if (unitCodes_[row] == 3 && !model_.measureBeforeFetch) {
    sendCommand(kFetch);
    return;
  }
  sendCommand(php601UnitCommand(unitCodes_[row]));
  engine().after(kMeasureDelayMs, [this, measure] { sendCommand(measure); });
}

void PHP601::publishMeasure(std::string_view reply) {
  // The reply names its channel before the ",". One that names none is malformed: the channel
  // that was asked for shows the invalid code rather than keep its last value.
  const int active = engine().activeChannel();
  // With rows A0 and B0, "B0,21.5" publishes to row 1 whichever row was asked for. "21.5" has no
  // comma, matches no row and marks the active row invalid.
  const std::string_view name = reply.substr(0, reply.find(','));
  int row = -1;
  for (std::size_t r = 0; r < names_.size(); ++r)
    if (name == names_[r] && reply.find(',') != std::string_view::npos) row = static_cast<int>(r);
  const std::string value = row >= 0 ? parsePhp601Value(reply, model_.measureMaxLength) : kInvalidReading;
  if (row < 0) row = active;
  if (row < 0) return;
  // A probe row's measure reply publishes nothing. On measureBeforeFetch models it sends the fetch
  // for the active row, and fetchPending_ makes onReply() wait for that fetch.
  if (unitCodes_[row] != 3) {
    engine().publish(row, value, php601UnitText(unitCodes_[row]));
  } else if (model_.measureBeforeFetch && row == active) {
    fetchPending_ = true;
    sendCommand(kFetch);
  }
}

void PHP601::onReply(std::string_view reply) {
  engine().showReply(std::string(reply));
  // Any reply that arrives while "*IDN?" is the last command is taken as the identity and starts
  // the scan.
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
    publishMeasure(reply);
    if (fetchPending_) return;  // the probe output of this row comes next
  } else if (active >= 0) {
    // A fetch reply belongs to the active row and may be up to kFetchMaxLength (10) characters
    // long.
    engine().publish(active, parsePhp601Value(reply, model_.fetchMaxLength), php601UnitText(unitCodes_[active]));
  }
  requestReading(otherRow());
}

void PHP601::onWatchdog() {
  // Cancelling delayed sends stops a measure scheduled before the silence from following the new
  // one. The next row then gets its unit command, and its measure kRestartDelayMs (500 ms) later.
  engine().cancelScheduled();
  fetchPending_ = false;
  const int row = otherRow();
  engine().setActiveChannel(row);
  if (row < 0) return;
  sendCommand(php601UnitCommand(unitCodes_[row]));
  const std::string measure = std::string(kMeasure) + names_[row] + "\n";
  engine().after(kRestartDelayMs, [this, measure] { sendCommand(measure); });
}

void PHP601::onClose() { engine().purgeInput(); }

void PHP601::onUnitsChosen(int row, int index) {
  // Only codes 0 to 3 are kept, and the row uses the new code on its next request.
  if (row < 0 || row >= static_cast<int>(unitCodes_.size()) || index < 0 || index > 3) return;
  unitCodes_[row] = index;
}

// Only a model with expansion sockets has the page; a fitted expansion adds its four rows at
// "Apply".
const SettingTable<PHP601>& PHP601::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<PHP601>;
  // The table is a static built once, so its lambdas reach the model through the instance they are
  // given.
  const auto hasSockets = [](const PHP601& p) { return p.model_.expansions; };
  // Any value other than "TRUE" clears the flag. The rows change only when applySettings() runs.
  static const SettingTable<PHP601> table({
      R{.name = kExpansionA, .kind = K::Check,
        .get = [](const PHP601& p) { return onOffText(p.expansionA_); },
        .set = [](PHP601& p, const std::string& v) { p.expansionA_ = v == "TRUE"; return true; },
        .listed = hasSockets},
      R{.name = kExpansionB, .kind = K::Check,
        .get = [](const PHP601& p) { return onOffText(p.expansionB_); },
        .set = [](PHP601& p, const std::string& v) { p.expansionB_ = v == "TRUE"; return true; },
        .listed = hasSockets},
  });
  return table;
}

std::vector<SettingDescriptor> PHP601::settings() const { return settingTable().describe(*this); }

bool PHP601::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
