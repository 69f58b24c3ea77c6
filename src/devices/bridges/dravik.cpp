#include "devices/bridges/dravik.h"

#include "devices/bridges/bridge_common.h"
#include "devices/bridges/setting_values.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {
const char kMonitoringTime[] = "Monitoring Time";
}  // namespace

const std::vector<std::string>& dravikMonitoringChoices() {
  static const std::vector<std::string> c = [] {
    std::vector<std::string> list;
    for (int s = 5; s <= 100; s += 5) list.push_back(std::to_string(s));
    return list;
  }();
  return c;
}

int dravikScannerCount(std::string_view reply) {
  for (int n = 4; n >= 1; --n)
    if (reply.find(std::to_string(n * 10)) != std::string_view::npos) return n;
  return 0;
}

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

std::string dravikMonitorCommand(std::string_view rowName, int seconds) {
  const auto n = channelNumberOf(rowName);
  if (!n) return {};
  return "MONITOR" + std::to_string(*n) + "? " + std::to_string(seconds);
}

DravikReading parseDravikReply(std::string_view reply) {
  const std::size_t comma = reply.find(',');
  if (comma == std::string_view::npos) return {Dravik::kInvalid, ""};
  const std::string_view text = reply.substr(0, comma);
  std::string units(reply.substr(comma + 1));
  if (!parseInstrumentFloat(text)) return {Dravik::kInvalid, std::move(units)};
  return {toUserDecimal(text), std::move(units)};
}

Dravik::Dravik() : Instrument(bridgeInfo(kTitle, kTimerMs, 10 * 1000 + kWatchdogMarginMs)) {}

void Dravik::attached() { setChannels(0); }

void Dravik::setChannels(int scanners) {
  DeviceEngine& e = engine();
  const std::vector<std::string> names = dravikChannels(scanners);
  e.setRows(names);
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), true);
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

void Dravik::sendCommand(const std::string& command) {
  engine().send(command + "\r");
  engine().log(command);
}

void Dravik::begin() {
  step_ = Step::Identify;
  readPending_ = false;
  setChannels(0);
  engine().setTimerInterval(kTimerMs);
  sendCommand("*IDN?");
}

void Dravik::readRow(int row) {
  DeviceEngine& e = engine();
  e.setActiveChannel(row);
  readPending_ = false;
  if (row < 0 || row >= static_cast<int>(e.rows().size())) return;  // nothing enabled: wait
  e.purgeInput();
  const std::string command = dravikMonitorCommand(e.rows()[row].name, monitoringSeconds_);
  if (command.empty()) return;
  sendCommand(command);
  readPending_ = true;
}

void Dravik::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  switch (step_) {
    case Step::Identify:
      e.setIdentity(std::string(reply));
      step_ = Step::Scanners;
      sendCommand("DRAV:STAR?");
      return;
    case Step::Scanners: {
      const int scanners = dravikScannerCount(reply);
      e.log("Scanners: " + std::to_string(scanners));
      setChannels(scanners);
      e.setTimerInterval(kScanTimerMs);
      step_ = Step::Reading;
      readRow(e.nextEnabledRow(-1));
      return;
    }
    case Step::Reading: {
      const int active = e.activeChannel();
      if (!readPending_ || active < 0 || active >= static_cast<int>(e.rows().size())) return;
      readPending_ = false;
      const DravikReading reading = parseDravikReply(reply);
      e.publish(active, reading.value, reading.units);
      const int next = e.nextEnabledRow(active);
      e.after(kNextReadingDelayMs, [this, next] { readRow(next); });
      return;
    }
  }
}

void Dravik::onWatchdog() {
  engine().cancelScheduled();
  switch (step_) {
    case Step::Identify: sendCommand("*IDN?"); return;
    case Step::Scanners: sendCommand("DRAV:STAR?"); return;
    case Step::Reading: {
      const int active = engine().activeChannel();
      readRow(active >= 0 ? active : engine().nextEnabledRow(-1));
      return;
    }
  }
}

std::vector<SettingDescriptor> Dravik::settings() const {
  return {{kMonitoringTime, "Monitoring time (s)", SettingDescriptor::Kind::Choice, dravikMonitoringChoices(),
           std::to_string(monitoringSeconds_), true}};
}

bool Dravik::setSetting(const std::string& name, const std::string& value) {
  if (name != kMonitoringTime) return false;
  int index = 0;
  if (!setChoice(index, dravikMonitoringChoices(), value)) return false;
  monitoringSeconds_ = (index + 1) * 5;
  // The instrument answers after the monitoring time: the watchdog waits that long and more.
  mutableInfo().watchdogMs = monitoringSeconds_ * 1000 + kWatchdogMarginMs;
  return true;
}

}  // namespace vantrel
