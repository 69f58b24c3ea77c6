/*
 * Drives a Julabo bath through a fixed five-step command cycle. begin writes step 0, and each
 * reply or watchdog expiry moves step_ on by one modulo kSteps and writes that step's command.
 * Only the replies to steps 0 and 3 are published, to the process and set-point rows, and every
 * reply shifts the history. command() reads setpoint_ and circulator_ when it builds a line, so a
 * new set-point or circulator choice reaches the bath on the next pass through step 1 or 4.
 */
#include "devices/sources/julabo_bath.h"

#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

InstrumentInfo julaboInfo() {
  SourceLine line;
  line.baudRate = 4800;
  line.dataBits = 7;
  line.parity = Parity::Even;
  line.raiseRts = true;
  line.timerMs = 200;
  line.watchdogMs = JulaboBath::kReplyTimeoutMs;
  line.terminator = '\n';
  line.cut = 1;
  InstrumentInfo info = sourceInfo("Julabo Calibration Bath", line);
  info.shiftOnPublish = false;  // every line shifts the history, read or not
  return info;
}

}  // namespace

JulaboBath::JulaboBath() : Instrument(julaboInfo()) {}

void JulaboBath::attached() { engine().setRows(setpointAndProcessRows()); }

std::string JulaboBath::command(int step) const {
  switch (step) {
    case 0: return "in_pv_00";
    // Before any set-point is handed over, step 1 asks for the process value again. onReply
    // publishes only steps 0 and 3, so that answer only shifts the history.
    case 1: return setpoint_.empty() ? "in_pv_00" : "out_sp_00 " + setpoint_;
    case 2: return "out_mode_01 0";
    case 3: return "in_sp_00";
    default: return circulator_ ? "out_mode_05 1" : "out_mode_05 0";
  }
}

void JulaboBath::write() {
  const std::string c = command(step_);
  engine().send(c + "\r");
  engine().log(c + std::string(12, ' ') + engine().nowTimeText());
}

void JulaboBath::begin() {
  step_ = 0;
  write();
}

void JulaboBath::onReply(std::string_view reply) {
  const std::string_view line = withoutTrailingCr(reply);
  if (step_ == 0 || step_ == 3) {
    const int row = step_ == 0 ? kProcessRow : kSetpointRow;
    engine().publish(row, bathReading(line, -1), "");
    engine().setActiveChannel(row);
    engine().showReply((step_ == 0 ? "PV: " : "SP: ") + std::string(line));
  }
  engine().shiftHistory();
  engine().logReply(line);
  step_ = (step_ + 1) % kSteps;
  write();
}

void JulaboBath::onWatchdog() {
  // A lost reply skips to the next step with no publish and no history shift, so a pass with a
  // silent step shifts fewer than five times.
  step_ = (step_ + 1) % kSteps;
  write();
}

// Step 4 of every pass writes the circulator's mode.
const SettingTable<JulaboBath>& JulaboBath::settingTable() {
  using R = SettingRow<JulaboBath>;
  static const SettingTable<JulaboBath> table({
      R{.name = kCirculator, .kind = SettingDescriptor::Kind::Check,
        .get = [](const JulaboBath& b) { return onOffText(b.circulator_); },
        .set = [](JulaboBath& b, const std::string& v) { b.circulator_ = v == "TRUE"; return true; }},
  });
  return table;
}

std::vector<SettingDescriptor> JulaboBath::settings() const { return settingTable().describe(*this); }

bool JulaboBath::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
