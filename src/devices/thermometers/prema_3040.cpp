/*
 * Drives the Prema 3040 over 9600-baud text commands. The settings choose a front and a rear
 * probe. applySettings() rebuilds the channel list from them (two front inputs plus 16 or 32 rear
 * ones), names the rows and enables only the first. After "*IDN?", every reply moves to the next
 * enabled channel: selectNextChannel() sends that channel's selection commands and then "RD?", one
 * gap apart, while sequencing_ holds off reading. The "RD?" reply is published for the active
 * channel, and the watchdog resends "RD?".
 */
#include "devices/thermometers/prema_3040.h"

#include <algorithm>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

// Probe indices 0 to 4 in premaProbes() are RTDs and 5 upward are thermocouples;
// premaProbeIsThermocouple() relies on this order.
constexpr int kLastRtdProbe = 4;  // "Pt1000"
const char kIdentify[] = "*IDN?";
const char kRead[] = "RD?";
const char kInterfaceNote[] = "Interface Note";
const char kChannelNote[] = "Channel Note";
const char kNoteInterface[] = "Set the Interface to be RS-232 with RTS/CTS handshake";
const char kNoteChannels[] =
    "Channels A and B can be set to either RTD or Thermocouple. The rear inputs must ALL be of the same type.";

InstrumentInfo premaInfo() {
  InstrumentInfo info;
  info.title = "Prema 3040 Precision Thermometer";
  info.cycle = CycleKind::Scan;
  info.serial.baudRate = 9600;
  info.serial.clearFlowControl = false;  // the instrument is set to RTS/CTS handshake
  info.timerMs = 100;
  info.watchdogMs = Prema3040::kWatchdogMs;
  info.hasGraph = false;
  info.toggles = true;
  info.tickColumn = 6;
  info.selectableUnits = true;
  info.framing.terminator = '\n';
  info.framing.dropped = std::string("\0 ", 2);
  info.framing.cut = 2;
  return info;
}

// Matches either the display name or the instrument code, so "Pt100" and "X3" both give 2;
// anything else gives -1.
int probeIndexOf(const std::string& text) {
  const auto& probes = premaProbes();
  for (std::size_t i = 0; i < probes.size(); ++i)
    if (text == probes[i].name || text == probes[i].code) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> probeNames() {
  std::vector<std::string> names;
  for (const auto& p : premaProbes()) names.emplace_back(p.name);
  return names;
}

std::string typeText(int probe) { return premaProbeIsThermocouple(probe) ? "TC" : "RTD"; }

}  // namespace

const std::array<PremaProbe, 15>& premaProbes() {
  static const std::array<PremaProbe, 15> probes{{
      {"Pt10", "X1"}, {"Pt25", "X2"}, {"Pt100", "X3"}, {"Pt500", "X4"}, {"Pt1000", "X5"},
      {"Type J Thermocouple", "XJ"}, {"Type K Thermocouple", "XK"}, {"Type T Thermocouple", "XT"},
      {"Type E Thermocouple", "XE"}, {"Type R Thermocouple", "XR"}, {"Type S Thermocouple", "XS"},
      {"Type B Thermocouple", "XB"}, {"Type L Thermocouple", "XL"}, {"Type U Thermocouple", "XU"},
      {"Type N Thermocouple", "XN"},
  }};
  return probes;
}

bool premaProbeIsThermocouple(int probeIndex) { return probeIndex > kLastRtdProbe; }

// Out-of-range indices are clamped. Front Pt100 (2) with rear Type K (6) gives "RAR" and "RBR"
// with code "X3", then "M01T" to "M32T" with code "XK": 34 channels, the first in Celsius and the
// rest as probe output. An RTD rear gives only "M01R" to "M16R".
std::vector<PremaChannel> buildPremaChannels(int frontProbe, int rearProbe) {
  const auto& probes = premaProbes();
  frontProbe = std::clamp(frontProbe, 0, static_cast<int>(probes.size()) - 1);
  rearProbe = std::clamp(rearProbe, 0, static_cast<int>(probes.size()) - 1);
  const bool rearTc = premaProbeIsThermocouple(rearProbe);
  const std::string frontLetter = premaProbeIsThermocouple(frontProbe) ? "T" : "R";
  const std::string rearLetter = rearTc ? "T" : "R";
  const int rearInputs = rearTc ? 32 : 16;

  std::vector<PremaChannel> channels;
  channels.reserve(2 + rearInputs);
  for (const char* input : {"RA", "RB"})
    channels.push_back({input + frontLetter, probes[frontProbe].code, 3});
  for (int m = 1; m <= rearInputs; ++m)
    channels.push_back({(m < 10 ? "M0" : "M") + std::to_string(m) + rearLetter, probes[rearProbe].code, 3});
  channels.front().unitCode = 0;  // the first channel reads in Celsius
  return channels;
}

// Names containing 'T' are thermocouple channels; RTD names are built from "RA", "RB", "M", digits
// and "R", so they contain none. "M05T" with code "XK", CJC on B and unit code 3 gives "M05T",
// "XK", "CJA1", "VD", "U1". An RTD channel in Fahrenheit gives its name, its code, "O4", "U0",
// "TF".
std::vector<std::string> premaSelectionCommands(const PremaChannel& channel, bool cjcOnB) {
  std::vector<std::string> cmds{channel.name, channel.probeCode};
  if (channel.name.find('T') != std::string::npos) {
    if (cjcOnB) cmds.emplace_back("CJA1");
    cmds.emplace_back("VD");
  } else {
    cmds.emplace_back("O4");
  }
  switch (channel.unitCode) {
    case 0: cmds.insert(cmds.end(), {"U0", "TC"}); break;
    case 1: cmds.insert(cmds.end(), {"U0", "TF"}); break;
    case 2: cmds.insert(cmds.end(), {"U0", "TK"}); break;
    default: cmds.emplace_back("U1"); break;
  }
  return cmds;
}

// Keeps the text before the first 'M', so "12.34M05" gives "12.34". An empty result, or text
// containing "ERROR", is invalid, as when the reply starts with 'M'.
std::string parsePremaReading(std::string_view reply) {
  const std::string_view text = reply.substr(0, reply.find('M'));
  if (text.empty() || text.find("ERROR") != std::string_view::npos) return kInvalidReading;
  if (!parseInstrumentFloat(text)) return kInvalidReading;
  return toUserDecimal(text);
}

std::string premaUnitText(int unitCode) {
  static const char* const kTexts[] = {"C", "F", "K", "Probe"};
  return unitCode >= 0 && unitCode < 4 ? kTexts[unitCode] : "";
}

Prema3040::Prema3040() : Instrument(premaInfo()) {}

// Only the first row starts enabled, matching applySettings(). Zero rows give an empty list.
std::vector<bool> Prema3040::defaultEnabled(std::size_t rows) const {
  std::vector<bool> flags(rows, false);
  if (!flags.empty()) flags[0] = true;
  return flags;
}

// Same test that enables the setting. A stored value has no effect while the rear is an RTD or the
// front a thermocouple.
bool Prema3040::cjcOnBEffective() const {
  return cjcOnB_ && premaProbeIsThermocouple(rear_) && !premaProbeIsThermocouple(front_);
}

void Prema3040::sendCommand(const std::string& command) {
  engine().send(command + "\n");
  engine().log(command);
  lastCommand_ = command;
}

void Prema3040::begin() {
  sequencing_ = false;
  lastCommand_.clear();
  engine().setActiveChannel(-1);
  sendCommand(kIdentify);
}

bool Prema3040::beforeDrain(std::size_t) {
  // The window's timer is stopped while a channel's commands go out; nothing is read meanwhile.
  return !sequencing_;
}

void Prema3040::onReply(std::string_view reply) {
  if (sequencing_) return;  // a second reply in the same drain: the exchange has moved on
  engine().showReply(std::string(reply));
  const int active = engine().activeChannel();
  // The identity is stored only if the reply contains "PREMA", but any reply still starts the scan
  // below.
  if (lastCommand_ == kIdentify) {
    if (reply.find("PREMA") != std::string_view::npos) engine().setIdentity(std::string(reply));
  } else if (lastCommand_ == kRead && active >= 0 && active < static_cast<int>(channels_.size())) {
    engine().publish(active, parsePremaReading(reply), premaUnitText(channels_[active].unitCode));
  }
  selectNextChannel();
}

void Prema3040::selectNextChannel() {
  const int next = engine().nextEnabledRow(engine().activeChannel());
  if (next < 0 || next >= static_cast<int>(channels_.size())) return;  // nothing enabled: wait
  engine().setActiveChannel(next);
  // Anything still waiting belongs to the previous channel.
  engine().purgeInput();
  std::vector<std::string> cmds = premaSelectionCommands(channels_[next], cjcOnBEffective());
  cmds.emplace_back(kRead);
  sequencing_ = true;
  sendCommand(cmds.front());
  // Command i goes out i gaps after the first. An RTD channel in Celsius sends six commands, so
  // "RD?" follows five gaps later, and only that last send clears sequencing_ so that replies are
  // read again.
  for (std::size_t i = 1; i < cmds.size(); ++i) {
    const bool last = i + 1 == cmds.size();
    engine().after(static_cast<std::int64_t>(i) * kCommandGapMs, [this, cmd = cmds[i], last] {
      sendCommand(cmd);
      if (last) sequencing_ = false;
    });
  }
}

// Cancelling the scheduled sends can drop the pending "RD?" along with its reset of sequencing_.
// The flag is therefore cleared here before "RD?" is resent for the channel that was active.
void Prema3040::onWatchdog() {
  engine().cancelScheduled();
  sequencing_ = false;
  sendCommand(kRead);
}

void Prema3040::onClose() { engine().purgeInput(); }

// Codes 0 to 3 only. The code takes effect on the channel's next selection, since its commands are
// built at that point.
void Prema3040::onUnitsChosen(int row, int index) {
  if (row < 0 || row >= static_cast<int>(channels_.size()) || index < 0 || index > 3) return;
  channels_[row].unitCode = index;
}

// The probe choices take effect at "Apply", which rebuilds the channel list; a probe is taken by
// its name or by its instrument code.
const SettingTable<Prema3040>& Prema3040::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<Prema3040>;
  // Builds a setter for either probe member. An unknown name or code returns false and leaves the
  // member unchanged.
  const auto setProbe = [](int Prema3040::*probe) {
    return [probe](Prema3040& p, const std::string& v) {
      const int index = probeIndexOf(v);
      if (index < 0) return false;
      p.*probe = index;
      return true;
    };
  };
  const auto note = [](const char* name, const char* text) {
    // The notes span the page without a caption of their own.
    return R{.name = name, .kind = K::Text, .get = [text](const Prema3040&) { return std::string(text); },
             .uncaptioned = true};
  };
  static const SettingTable<Prema3040> table({
      R{.name = "Front Probe", .kind = K::Choice, .choices = probeNames(),
        .get = [](const Prema3040& p) { return std::string(premaProbes()[p.front_].name); },
        .set = setProbe(&Prema3040::front_), .label = "Front Channel Probe", .openChoice = true},
      R{.name = "Front Type", .kind = K::Text, .get = [](const Prema3040& p) { return typeText(p.front_); }},
      R{.name = "Rear Probe", .kind = K::Choice, .choices = probeNames(),
        .get = [](const Prema3040& p) { return std::string(premaProbes()[p.rear_].name); },
        .set = setProbe(&Prema3040::rear_), .label = "Rear Channel Probe", .openChoice = true},
      R{.name = "Rear Type", .kind = K::Text, .get = [](const Prema3040& p) { return typeText(p.rear_); }},
      // Offered only where it means something; the value is kept either way.
      R{.name = "CJC on B", .kind = K::Check,
        .get = [](const Prema3040& p) { return onOffText(p.cjcOnB_); },
        .set = [](Prema3040& p, const std::string& v) { p.cjcOnB_ = v == "TRUE"; return true; },
        .enabled = [](const Prema3040& p) {
          return premaProbeIsThermocouple(p.rear_) && !premaProbeIsThermocouple(p.front_);
        }},
      R{.name = "Channels", .kind = K::Text,
        .get = [](const Prema3040& p) {
          // Lists channels_ as last applied, for example "RAR, RBR, M01T, ...", not the probes
          // chosen since then.
          std::string names;
          for (const auto& c : p.channels_) names += (names.empty() ? "" : ", ") + c.name;
          return names;
        }},
      note(kInterfaceNote, kNoteInterface),
      note(kChannelNote, kNoteChannels),
  });
  return table;
}

std::vector<SettingDescriptor> Prema3040::settings() const { return settingTable().describe(*this); }

bool Prema3040::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

void Prema3040::applySettings() {
  // Rebuilding gives every row its default unit code again: Celsius for the first, probe output
  // for the rest.
  channels_ = buildPremaChannels(front_, rear_);
  std::vector<std::string> names;
  for (const auto& c : channels_) names.push_back(c.name);
  DeviceEngine& e = engine();
  e.setRows(names);
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), r == 0);
  // A reading still on its way was taken with the old configuration: it belongs to no row.
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

}  // namespace vantrel
