#include "devices/precision/switchbox.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "devices/framework/device_engine.h"

namespace vantrel {

namespace {

InstrumentInfo boxInfo(BoxKind kind) {
  InstrumentInfo info;
  info.title = kind == BoxKind::PRT ? "Brenlow PRT Switch" : "TC Switchbox";
  info.cycle = CycleKind::Block;
  info.serial.clearFlowControl = true;
  info.serial.raiseRts = false;
  info.timerMs = 500;
  info.hasGraph = false;
  info.removeMessage = 28;  // removing a box restarts the thermometer that drives it
  info.framing.terminator = '\n';
  info.framing.dropped = "\r";
  info.framing.cut = 1;
  return info;
}

std::string standardKey(int n) { return "Channel " + std::to_string(n) + " Standard"; }
std::string typeKey(int n) { return "Channel " + std::to_string(n) + " Type"; }

bool isOneOf(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::optional<int> wholeNumber(const std::string& text) {
  int v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string boxSelectCommand(int channel) {
  if (channel < 1 || channel > Switchbox::kMaxChannels) return {};
  std::string c = "C";
  c += static_cast<char>('0' + channel / 10);
  c += static_cast<char>('0' + channel % 10);
  c += channel <= 8 ? 'R' : 'T';
  return c;
}

const std::vector<std::string>& prtStandards() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l = {"IEC751", "US/JIS", "EN60751"};
    for (int i = 1; i <= 20; ++i) l.push_back("User Defined " + std::to_string(i));
    return l;
  }();
  return list;
}

const std::vector<std::string>& thermocoupleTypes() {
  static const std::vector<std::string> list = {"B", "C", "D", "E", "J", "K", "N", "R", "S", "T"};
  return list;
}

Switchbox::Switchbox(BoxKind kind)
    : Instrument(boxInfo(kind)),
      kind_(kind),
      standards_(kMaxChannels, prtStandards().front()),
      types_(kMaxChannels, "K") {}

void Switchbox::begin() {
  engine().setStatusLine(" Port Open");
  selectChannel(1);
}

int Switchbox::startBox() {
  const int result = engine().start();
  if (result != OpenOk) engine().setStatusLine(" Port Closed");
  return result;
}

bool Switchbox::selectChannel(int n) {
  DeviceEngine& e = engine();
  // A box that cannot switch must not pass for one that did: the caller marks its rows.
  if (!e.portOpen() || n < 1 || n > channels_) return false;
  const std::string command = boxSelectCommand(n);
  e.send(command);
  e.log(command + std::string(8, ' ') + e.nowTimeText());
  selected_ = n;
  e.notifyRowsChanged();
  return true;
}

std::string Switchbox::channelStandard(int n) const {
  return n < 1 || n > kMaxChannels ? std::string() : standards_[static_cast<std::size_t>(n - 1)];
}

std::string Switchbox::channelType(int n) const {
  return n < 1 || n > kMaxChannels ? std::string() : types_[static_cast<std::size_t>(n - 1)];
}

void Switchbox::logLine(const std::string& line) { engine().log(line); }

void Switchbox::onReply(std::string_view reply) { engine().logReply(reply); }

std::string Switchbox::setupHelp() const {
  if (kind_ == BoxKind::PRT)
    return "Master PRT switchbox\r\n\r\nSelect PRT standards INDIVIDUALLY.\r\n\r\nUse the 'Connected Devices' panel "
           "to switch between the RT-37 and switchboxes.";
  return "Master thermocouple switchbox\r\n\r\nSelect thermocouple types INDIVIDUALLY.\r\n\r\nUse the 'Connected "
         "Devices' panel to switch between the RT-37 and switchboxes.";
}

std::vector<SettingDescriptor> Switchbox::settings() const {
  using K = SettingDescriptor::Kind;
  std::vector<std::string> positions;
  for (int i = 1; i <= channels_; ++i) positions.push_back(std::to_string(i));
  std::vector<SettingDescriptor> list = {
      {"Channels", "Channels", K::Choice, {"8", "16"}, std::to_string(channels_), true},
      {"Position", "Position", K::Choice, positions, std::to_string(position_), true},
  };
  // Master channels show the box's own kind; slave channels (9..16) both, the slave box being of
  // either kind.
  for (int n = 1; n <= channels_; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    if (kind_ == BoxKind::PRT || n > 8)
      list.push_back({standardKey(n), standardKey(n), K::Choice, prtStandards(), standards_[i], true});
    if (kind_ == BoxKind::TC || n > 8)
      list.push_back({typeKey(n), typeKey(n), K::Choice, thermocoupleTypes(), types_[i], true});
  }
  return list;
}

bool Switchbox::setSetting(const std::string& name, const std::string& value) {
  if (name == "Channels") {
    if (value != "8" && value != "16") return false;
    channels_ = value == "8" ? 8 : 16;
    position_ = std::min(position_, channels_);
    return true;
  }
  if (name == "Position") {
    // The position control covers the slave box too when one is fitted.
    const auto n = wholeNumber(value);
    if (!n || *n < 1 || *n > channels_) return false;
    position_ = *n;
    return true;
  }
  for (int n = 1; n <= kMaxChannels; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    if (name == standardKey(n) && isOneOf(prtStandards(), value)) return standards_[i] = value, true;
    if (name == typeKey(n) && isOneOf(thermocoupleTypes(), value)) return types_[i] = value, true;
  }
  return false;
}

}  // namespace vantrel
