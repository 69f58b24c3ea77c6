/*
 * Drives the configure-then-measure scan of the two-input readouts: a model row supplies the
 * timings and junction rule, buildRows derives row names, configuration strings and unit codes
 * from the probe settings, and begin enters remote mode and asks for identity. Each channel step
 * schedules the configuration, unit and measurement commands on the engine. onReply advances by
 * the state in awaiting_ and credits a reading only to measuredRow_; a probe-output row takes a
 * second FETCH round. onWatchdog either measures the same row again or skips ahead without
 * configuring, as the model says.
 */
#include "devices/readouts/conf_scan_readout.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/readouts/readout_info.h"
#include "devices/readouts/precision_text.h"

namespace vantrel {

namespace {

const char kIdentify[] = "*IDN?";

InstrumentInfo confScanInfo(const ConfScanModel& m) {
  // Replies end with LF; a CR before it is cut by the reply handler, never a digit.
  InstrumentInfo info = precisionReadoutInfo(m.title, m.replyTimeoutMs, '\n', std::string(" \0", 2));
  info.selectableUnits = true;
  return info;
}

// Accepts "A" or "B" followed by one or two characters, each a digit except that the second may be
// "S": "A0", "B12", "AS" and "AS3" pass, "A", "C1" and "A0S" fail.
bool looksLikeChannel(std::string_view s) {
  if (s.size() < 2 || s.size() > 3 || (s[0] != 'A' && s[0] != 'B')) return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i] < '0' || s[i] > '9') && !(i == 1 && s[i] == 'S')) return false;
  return true;
}

}  // namespace

// A function-local static gives each model a single instance, so the references held in
// confScanModels and in each readout stay valid.
const ConfScanModel& cropico3001Model() {
  static const ConfScanModel m{.catalogueName = "Cropico 3001",
                               .windowClass = "TCropico3001Window",
                               .title = "Cropico 3001 Precision Thermometer",
                               .replyTimeoutMs = 15000,
                               .channelDelayMs = 300,
                               .settleMs = 1000,
                               .measureDelayMs = 1000,
                               .timeoutAdvances = false,
                               .junctionRule = JunctionRule::AllRows};
  return m;
}

const ConfScanModel& accuTemp2Model() {
  static const ConfScanModel m{.catalogueName = "Techne Accu-Temp ll",
                               .windowClass = "TAccuTemp2Window",
                               .title = "Techne Tecal Accu-Temp ll",
                               .replyTimeoutMs = 5000,
                               .channelDelayMs = 500,
                               .settleMs = 1000,
                               .measureDelayMs = 1000,
                               .timeoutAdvances = true,
                               .junctionRule = JunctionRule::AExpansionOnly};
  return m;
}

const std::vector<const ConfScanModel*>& confScanModels() {
  static const std::vector<const ConfScanModel*> all{&cropico3001Model(), &accuTemp2Model()};
  return all;
}

// A reply without a comma, or whose text before the comma does not look like a channel, is
// accepted: "A1,23.5" is accepted for A1 but not for A2, while "23.5" and "X,1" are accepted for
// any channel.
bool answersChannel(std::string_view reply, std::string_view channel) {
  const auto comma = reply.find(',');
  if (comma == std::string_view::npos) return true;
  const std::string_view named = reply.substr(0, comma);
  return !looksLikeChannel(named) || named == channel;
}

ConfScanReadout::ConfScanReadout(const ConfScanModel& model) : Instrument(confScanInfo(model)), model_(model) {}

void ConfScanReadout::attached() { buildRows(); }

// Only the first row of each input ("A0", "B0") starts enabled; rows past names_ stay false.
std::vector<bool> ConfScanReadout::defaultEnabled(std::size_t rows) const {
  std::vector<bool> flags(rows, false);
  for (std::size_t r = 0; r < rows && r < names_.size(); ++r) flags[r] = names_[r] == "A0" || names_[r] == "B0";
  return flags;
}

// Out-of-range rows report code 3, the probe-output code.
int ConfScanReadout::unitCode(int row) const { return rowValid(row) ? unitCodes_[row] : 3; }

// Everything per row is rebuilt from the probe settings, so names_, configs_ and unitCodes_ keep
// one entry per row; earlier unit choices are lost.
void ConfScanReadout::buildRows() {
  names_ = probes_.rowNames();
  configs_.clear();
  for (const auto& name : names_) configs_.push_back(probes_.configString(name, model_.junctionRule));
  // The first row reads in Celsius, the others their probe output until the user chooses.
  unitCodes_.assign(names_.size(), 3);
  if (!unitCodes_.empty()) unitCodes_[0] = 0;
  DeviceEngine& e = engine();
  // The engine gets the new rows before the enable flags, which are set by row index.
  e.setRows(names_);
  const std::vector<bool> flags = defaultEnabled(names_.size());
  for (std::size_t r = 0; r < names_.size(); ++r) e.setEnabled(static_cast<int>(r), flags[r]);
  e.notifyRowsChanged();
}

void ConfScanReadout::applySettings() {
  buildRows();
  // A reading on its way was taken with the old configuration: it belongs to no row.
  awaiting_ = Awaiting::Nothing;
  measuredRow_ = -1;
  engine().setActiveChannel(-1);
}

void ConfScanReadout::sendCommand(std::string command, Awaiting awaiting) {
  DeviceEngine& e = engine();
  // One trailing LF is stripped for the log only; an LF is then appended to what is sent.
  e.log(command.ends_with('\n') ? command.substr(0, command.size() - 1) : command);
  command += '\n';
  e.send(command);
  // Every command overwrites awaiting_, and commands that default to Nothing make any reply
  // ignored until the next awaited one.
  awaiting_ = awaiting;
}

void ConfScanReadout::begin() {
  buildRows();
  awaiting_ = Awaiting::Nothing;
  measuredRow_ = -1;
  engine().setActiveChannel(0);
  sendCommand("System:Remote\r\n");
  // The identity question follows remote mode by kRemoteToIdentifyMs (500 ms); its reply starts
  // the first channel step.
  engine().after(kRemoteToIdentifyMs, [this] { sendCommand(kIdentify, Awaiting::Identity); });
}

void ConfScanReadout::nextChannelStep() {
  DeviceEngine& e = engine();
  int row = e.nextEnabledRow(e.activeChannel());
  // When nextEnabledRow returns a negative row, the scan wraps to row 0 without checking its flag.
  if (row < 0) row = 0;
  // With no rows at all the scan stops here.
  if (!rowValid(row)) return;
  e.setActiveChannel(row);
  const std::string name = names_[row];
  sendCommand("CONF:CHAN " + name);
  // Timeline from "CONF:CHAN": the Cropico 3001 sends its configuration at 300 ms, the unit at
  // 1300 ms and the measurement at 2300 ms; the Accu-Temp at 500, 1500 and 2500 ms.
  const int settleAt = model_.channelDelayMs + model_.settleMs;
  e.after(model_.channelDelayMs, [this, row] {
    // The instrument's answer to the configuration is not a reading: it is dropped.
    if (rowValid(row)) sendCommand(configs_[row]);
  });
  // Each scheduled step checks the row again, since the rows may have been rebuilt in the
  // meantime.
  e.after(settleAt, [this, row] {
    if (!rowValid(row)) return;
    const std::string unit = unitCommand(unitCodes_[row]);
    // Probe output (code 3) has no unit command, so nothing is sent for it.
    if (!unit.empty()) sendCommand(unit);
  });
  e.after(settleAt + model_.measureDelayMs, [this, row] { measure(row); });
}

void ConfScanReadout::measure(int row) {
  if (!rowValid(row)) return;
  // Whatever is still waiting answers an earlier question; only this row's reply is credited.
  engine().purgeInput();
  // measuredRow_ is set before sending so that the reply can be matched to this row.
  measuredRow_ = row;
  sendCommand("MEASURE:CHANNEL? " + names_[row] + "\n", Awaiting::Measure);
}

void ConfScanReadout::onReply(std::string_view raw) {
  DeviceEngine& e = engine();
  const std::string_view reply = withoutLineEnd(raw);
  // The state is copied because the paths below reset awaiting_ but still need to tell a Measure
  // reply from a Fetch reply.
  const Awaiting awaiting = awaiting_;
  switch (awaiting) {
    case Awaiting::Nothing:
      return;  // an answer to a configuration command, or a late one: never a reading
    case Awaiting::Identity:
      awaiting_ = Awaiting::Nothing;
      e.setIdentity(std::string(reply));
      e.showReply(std::string(reply));
      nextChannelStep();
      return;
    case Awaiting::Measure:
    case Awaiting::Fetch:
      break;
  }
  const int row = measuredRow_;
  if (!rowValid(row) || !answersChannel(reply, names_[row])) return;  // the awaited reply may follow
  awaiting_ = Awaiting::Nothing;
  e.showReply(std::string(reply));
  const std::string value = awaiting == Awaiting::Fetch ? fetchedReading(reply) : readingAfterComma(reply);
  const int code = unitCodes_[row];
  // Only a valid probe-output MEASURE reply leads on to FETCH; an invalid one is published at
  // once, and a FETCH reply is always published.
  if (awaiting == Awaiting::Measure && code == 3 && value != kInvalidReading) {
    // Probe output: the measurement only prepares the raw value, which FETCH returns.
    e.shiftHistory();
    sendCommand(probes_.isThermocouple(names_[row]) ? "FETCH:VOLT?\n" : "FETCH:FRES?\n", Awaiting::Fetch);
    return;
  }
  // A FETCH reading is shown with the unit text "Probe", and the scan moves on to the next row.
  e.publish(row, value, unitText(code));
  nextChannelStep();
}

void ConfScanReadout::onWatchdog() {
  DeviceEngine& e = engine();
  // Pending steps and input are dropped so that no earlier timeline or reply can run after the
  // recovery.
  e.cancelScheduled();
  e.purgeInput();
  awaiting_ = Awaiting::Nothing;
  if (!model_.timeoutAdvances) {
    // Without advancing, the same row is measured again at once, with no new configuration.
    measure(e.activeChannel());
    return;
  }
  int row = e.nextEnabledRow(e.activeChannel());
  if (row < 0) row = 0;
  if (!rowValid(row)) return;
  e.setActiveChannel(row);
  // No configuration on this path: the unit command (Kelvin for probe output) and the measurement.
  const int code = unitCodes_[row];
  // Probe-output rows get the Kelvin command (code 2), since code 3 has none; the row keeps code
  // 3, so its MEASURE reply still goes on to FETCH.
  sendCommand(unitCommand(code == 3 ? 2 : code));
  e.after(kTimeoutMeasureDelayMs, [this, row] { measure(row); });
}

void ConfScanReadout::onClose() {
  awaiting_ = Awaiting::Nothing;
  sendCommand("SYSTEM:LOCAL");
}

void ConfScanReadout::onUnitsChosen(int row, int index) {
  // Indices 0 to 3 are C, F, K and Probe; other indices are ignored, and a new code takes effect
  // from the row's next step.
  if (!rowValid(row) || index < 0 || index > 3) return;
  unitCodes_[row] = index;
}

}  // namespace vantrel
