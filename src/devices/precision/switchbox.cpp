/*
 * Implements the switchbox instrument. It has a fixed InstrumentInfo, selects a channel by writing
 * a command through the engine, and has a settings table built from per-row lambdas. The channel
 * count, the test position and each channel's PRT standard and thermocouple type are plain
 * members, read and written through those rows. The page table hides rows by listed, while the
 * setter table takes them all. selected_ and the selection observer change only after a command
 * has been sent.
 */
#include "devices/precision/switchbox.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"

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

// Only text that is entirely a decimal int is taken. "08" gives 8; "8 ", "+8" and "" are rejected.
// Values too large for int give ec out of range and are rejected.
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
  // The tens and units digits give two characters: 3 gives "C03R" and 12 gives "C12T".
  c += static_cast<char>('0' + channel / 10);
  c += static_cast<char>('0' + channel % 10);
  c += channel <= 8 ? 'R' : 'T';
  return c;
}

const std::vector<std::string>& prtStandards() {
  // The list is built once, on the first call: three named standards, then "User Defined 1" to
  // "User Defined 20", 23 entries in all.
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

// All 16 channels start with the first PRT standard and type "K", even on an 8-channel box.
Switchbox::Switchbox(BoxKind kind)
    : Instrument(boxInfo(kind)),
      kind_(kind),
      standards_(kMaxChannels, prtStandards().front()),
      types_(kMaxChannels, "K") {}

void Switchbox::begin() {
  engine().setStatusLine(" Port Open");
  // This selection goes through selectChannel, so it writes nothing while the port is closed.
  selectChannel(1);
}

int Switchbox::startBox() {
  const int result = engine().start();
  // The status line changes here only on failure; a successful start leaves it to begin.
  if (result != OpenOk) engine().setStatusLine(" Port Closed");
  return result;
}

bool Switchbox::selectChannel(int n) {
  DeviceEngine& e = engine();
  // A box that cannot switch must not pass for one that did: the caller marks its rows.
  if (!e.portOpen() || n < 1 || n > channels_) return false;
  const std::string command = boxSelectCommand(n);
  e.send(command);
  // The log line is the command, eight spaces, then the engine's time text.
  e.log(command + std::string(8, ' ') + e.nowTimeText());
  // selected_ stays 0 until the first successful selection.
  selected_ = n;
  if (selectionObserver_) selectionObserver_();
  return true;
}

std::string Switchbox::channelStandard(int n) const {
  // Channel n is stored at index n−1. Out-of-range n gives an empty string rather than an index
  // error.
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

std::vector<SettingRow<Switchbox>> Switchbox::settingRows() {
  using K = SettingDescriptor::Kind;
  using B = Switchbox;
  using R = SettingRow<B>;
  std::vector<R> rows = {
      R{.name = "Channels",
        .kind = K::Choice,
        .choices = {"8", "16"},
        .get = [](const B& b) { return std::to_string(b.channels_); },
        .set =
            [](B& b, const std::string& v) {
              // Any value other than "8" gives 16.
              b.channels_ = v == "8" ? 8 : 16;
              // The position is kept within the new count: position 12 becomes 8 when the box is
              // set to 8 channels.
              b.position_ = std::min(b.position_, b.channels_);
              return true;
            }},
      // The position control covers the slave box too when one is fitted. Open: any way of
      // writing a whole number in range is taken ("08").
      R{.name = "Position",
        .kind = K::Choice,
        .get = [](const B& b) { return std::to_string(b.position_); },
        .set =
            [](B& b, const std::string& v) {
              const auto n = wholeNumber(v);
              // The range is checked against the current count. Position "12" is therefore refused
              // while Channels is still 8, and taken once it is 16.
              if (!n || *n < 1 || *n > b.channels_) return false;
              b.position_ = *n;
              return true;
            },
        .choicesOf =
            [](const B& b) {
              std::vector<std::string> positions;
              // The list offers "1" up to the channel count.
              for (int i = 1; i <= b.channels_; ++i) positions.push_back(std::to_string(i));
              return positions;
            },
        .openChoice = true},
  };
  // Master channels show the box's own kind; slave channels (9..16) both, the slave box being of
  // either kind.
  for (int n = 1; n <= kMaxChannels; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    // For example, a 16-channel TC box lists standards only for channels 9 to 16 and types for
    // channels 1 to 16. An 8-channel PRT box lists standards 1 to 8 and no types.
    rows.push_back(R{.name = standardKey(n),
                     .kind = K::Choice,
                     .choices = prtStandards(),
                     .get = [i](const B& b) { return b.standards_[i]; },
                     .set = [i](B& b, const std::string& v) { return b.standards_[i] = v, true; },
                     .listed = [n](const B& b) { return n <= b.channels_ && (b.kind_ == BoxKind::PRT || n > 8); }});
    rows.push_back(R{.name = typeKey(n),
                     .kind = K::Choice,
                     .choices = thermocoupleTypes(),
                     .get = [i](const B& b) { return b.types_[i]; },
                     .set = [i](B& b, const std::string& v) { return b.types_[i] = v, true; },
                     .listed = [n](const B& b) { return n <= b.channels_ && (b.kind_ == BoxKind::TC || n > 8); }});
  }
  return rows;
}

// What the setup page lists.
const SettingTable<Switchbox>& Switchbox::pageTable() {
  // The table is built once and shared by every Switchbox. Its lambdas take the box as a
  // parameter, so one table serves all boxes.
  static const SettingTable<Switchbox> table(settingRows());
  return table;
}

// What the setter takes: every channel's standard and type, shown or not. Settings arrive in any
// order, so a slave channel's type may come before the "Channels" that shows it.
const SettingTable<Switchbox>& Switchbox::setterTable() {
  static const SettingTable<Switchbox> table([] {
    std::vector<SettingRow<Switchbox>> rows = settingRows();
    for (auto& r : rows) r.listed = nullptr;
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> Switchbox::settings() const { return pageTable().describe(*this); }

bool Switchbox::setSetting(const std::string& name, const std::string& value) {
  return setterTable().set(*this, name, value);
}

}  // namespace vantrel
