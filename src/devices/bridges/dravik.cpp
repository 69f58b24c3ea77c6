/*
 * Drives the Brenlow Dravik thermometer in three steps. begin sends "*IDN?". The identity reply
 * either leads to "DRAV:STAR?", whose reply gives the scanner count, or goes straight to reading.
 * Either way the channel rows are rebuilt before the first reading. Reading walks the enabled rows
 * one at a time: readRow selects a row, the virtual prepareRow runs sendRead (at once here), and
 * each awaited reply is published before the next enabled row is read after a short delay. step_
 * and readPending_ are shared by onReply and onWatchdog, and the watchdog re-sends whatever the
 * current step is waiting for.
 */
#include "devices/bridges/dravik.h"

#include "devices/bridges/bridge_common.h"
#include "devices/bridges/setting_values.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {
const char kMonitoringTime[] = "Monitoring Time";
}  // namespace

const std::vector<std::string>& dravikMonitoringChoices() {
  // Built once on first use: 20 choices from "5" to "100" in steps of 5. The setter maps index i
  // back to (i + 1) * 5 seconds.
  static const std::vector<std::string> c = [] {
    std::vector<std::string> list;
    for (int s = 5; s <= 100; s += 5) list.push_back(std::to_string(s));
    return list;
  }();
  return c;
}

// Checks from four scanners down, so the highest count found wins. For "10,20", "40" and "30" are
// absent and "20" is found, giving 2. Any substring match counts, and a reply with none of them
// gives 0.
int dravikScannerCount(std::string_view reply) {
  for (int n = 4; n >= 1; --n)
    if (reply.find(std::to_string(n * 10)) != std::string_view::npos) return n;
  return 0;
}

// With no scanners the rows are CHAN 1, CHAN 2, CHAN 3. With two scanners they are CHAN 1, CHAN 10
// to 17, CHAN 20 to 27, CHAN 3, which is 18 rows. Counts above 4 are capped at 4, and CHAN 2
// appears only without scanners.
std::vector<std::string> dravikChannels(int scanners) {
  std::vector<std::string> names{"CHAN 1"};
  if (scanners <= 0) {
    names.push_back("CHAN 2");
  } else {
    for (int s = 1; s <= scanners && s <= 4; ++s)
      for (int c = 0; c < 8; ++c) names.push_back("CHAN " + std::to_string(s * 10 + c));
  }
  names.push_back("CHAN 3");
  return names;
}

// Channel 20 and 15 s give "MONITOR20? 15".
std::string dravikMonitorCommand(int channel, int seconds) {
  return "MONITOR" + std::to_string(channel) + "? " + std::to_string(seconds);
}

std::string dravikMonitorCommand(std::string_view rowName, int seconds) {
  const auto n = channelNumberOf(rowName);
  // Empty when the row name yields no channel number.
  return n ? dravikMonitorCommand(*n, seconds) : std::string();
}

// Example: "12.5,C" gives the value 12.5 with the user's decimal separator and units "C". A reply
// without a comma loses its units as well, but a bad number keeps the units after the comma.
DravikReading parseDravikReply(std::string_view reply) {
  const std::size_t comma = reply.find(',');
  if (comma == std::string_view::npos) return {Dravik::kInvalid, ""};
  const std::string_view text = reply.substr(0, comma);
  std::string units(reply.substr(comma + 1));
  if (!parseInstrumentFloat(text)) return {Dravik::kInvalid, std::move(units)};
  return {toUserDecimal(text), std::move(units)};
}

// The watchdog starts at the default monitoring time of 10 s plus the 5 s margin, 15000 ms. The
// monitoring setter recomputes it the same way.
Dravik::Dravik() : Dravik(bridgeInfo(kTitle, kTimerMs, 10 * 1000 + kWatchdogMarginMs)) {}

Dravik::Dravik(InstrumentInfo info) : Instrument(std::move(info)) {}

// Before any reply, the window shows the no-scanner rows CHAN 1, CHAN 2, CHAN 3.
void Dravik::attached() { setChannels(rowsFor(0)); }

std::vector<BridgeRow> Dravik::rowsFor(int scanners) const { return channelRows(dravikChannels(scanners)); }

void Dravik::setChannels(std::vector<BridgeRow> rows) {
  rows_ = std::move(rows);
  const std::vector<std::string> names = rowNames(rows_);
  DeviceEngine& e = engine();
  e.setRows({});  // fresh rows: a reading of the old list must not show under a new name
  e.setRows(names);
  // Every row of the new list starts enabled. The active channel is cleared because its index may
  // not exist, or may mean another channel, in the new list.
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), true);
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

void Dravik::sendCommand(const std::string& command) {
  // The instrument gets a carriage return after the command; the log gets the bare command.
  engine().send(command + "\r");
  engine().log(command);
}

void Dravik::begin() {
  // Resets the step and the pending flag so that a restart does not take a leftover reply as a
  // reading. The rows fall back to the no-scanner list until the scanner reply arrives.
  step_ = Step::Identify;
  readPending_ = false;
  setChannels(rowsFor(0));
  engine().setTimerInterval(kTimerMs);
  sendCommand("*IDN?");
}

void Dravik::readRow(int row) {
  DeviceEngine& e = engine();
  // The active channel is set even for -1, and the pending flag is cleared. Until sendRead runs, a
  // reply is therefore not taken as this row's reading.
  e.setActiveChannel(row);
  readPending_ = false;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;  // nothing enabled: wait
  // Stale input is purged before the new row's command is prepared.
  e.purgeInput();
  prepareRow(row, [this, row] { sendRead(row); });
}

void Dravik::sendRead(int row) {
  // The channel comes from the row itself, so "CHAN 10" sends MONITOR10. readRow has already
  // checked that the row index is in range.
  sendCommand(dravikMonitorCommand(rows_[row].channel, monitoringSeconds_));
  readPending_ = true;
}

void Dravik::startReading() {
  // Scanning switches to the shorter timer. The first enabled row is read, or the loop waits when
  // none is enabled.
  engine().setTimerInterval(kScanTimerMs);
  step_ = Step::Reading;
  readRow(engine().nextEnabledRow(-1));
}

void Dravik::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  switch (step_) {
    case Step::Identify:
      e.setIdentity(std::string(reply));
      // A subclass that does not ask for scanners goes straight to the no-scanner rows.
      if (!asksForScanners()) {
        setChannels(rowsFor(0));
        startReading();
        return;
      }
      step_ = Step::Scanners;
      sendCommand("DRAV:STAR?");
      return;
    case Step::Scanners: {
      const int scanners = dravikScannerCount(reply);
      e.log("Scanners: " + std::to_string(scanners));
      setChannels(rowsFor(scanners));
      startReading();
      return;
    }
    case Step::Reading: {
      const int active = e.activeChannel();
      // A reply that arrives with no reading pending, or with no valid active row, is shown but
      // not published, so a duplicate answer cannot advance the scan twice.
      if (!readPending_ || active < 0 || active >= static_cast<int>(rows_.size())) return;
      readPending_ = false;
      const DravikReading reading = parseDravikReply(reply);
      e.publish(active, reading.value, reading.units);
      const int next = e.nextEnabledRow(active);
      // next may be -1 when nothing is enabled, and readRow then just waits. The delay paces
      // commands to the instrument.
      e.after(kNextReadingDelayMs, [this, next] { readRow(next); });
      return;
    }
  }
}

void Dravik::onWatchdog() {
  // Cancels a scheduled next read so that it cannot run alongside the re-sent command.
  engine().cancelScheduled();
  switch (step_) {
    case Step::Identify: sendCommand("*IDN?"); return;
    case Step::Scanners: sendCommand("DRAV:STAR?"); return;
    case Step::Reading: {
      const int active = engine().activeChannel();
      // Re-reads the active row, or starts at the first enabled row when none is active.
      readRow(active >= 0 ? active : engine().nextEnabledRow(-1));
      return;
    }
  }
}

const SettingTable<Dravik>& Dravik::settingTable() {
  using R = SettingRow<Dravik>;
  // Built once and shared by all Dravik objects; each row reads and writes through the object
  // passed in.
  static const SettingTable<Dravik> table({
      R{.name = kMonitoringTime, .kind = SettingDescriptor::Kind::Choice, .choices = dravikMonitoringChoices(),
        .get = [](const Dravik& d) { return std::to_string(d.monitoringSeconds_); },
        .set = [](Dravik& d, const std::string& v) {
          int index = 0;
          if (!setChoice(index, dravikMonitoringChoices(), v)) return false;
          // A choice of "25" is index 4, giving 25 s and a watchdog of 30000 ms. An unknown value
          // leaves both unchanged.
          d.monitoringSeconds_ = (index + 1) * 5;
          // The instrument answers after the monitoring time: the watchdog waits that long and more.
          d.mutableInfo().watchdogMs = d.monitoringSeconds_ * 1000 + kWatchdogMarginMs;
          return true;
        },
        .label = "Monitoring time (s)"},
  });
  return table;
}

std::vector<SettingDescriptor> Dravik::settings() const { return settingTable().describe(*this); }

bool Dravik::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
