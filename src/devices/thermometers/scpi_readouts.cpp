/*
 * Implements the three SCPI readouts as one class driven by a model row, plus standalone parsers
 * for the discovery replies. `begin` sends "*IDN?" and `onReply` walks `step_` from Identify to
 * Options, ModuleCount or straight to Reading. The Black Stack loops through ModuleInfo, one
 * "SYST:CONF:MODn:INF?" per module, until every module has answered, and only then are the channel
 * rows built. In Reading each reply is published to the active row and `readRow` asks for the next
 * enabled row. `sendCommand` records the last command and whether it was a read, which
 * `onWatchdog` replays, and the settings table shows the state discovery left behind.
 */
#include "devices/thermometers/scpi_readouts.h"

#include <algorithm>
#include <charconv>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

const char kIdentify[] = "*IDN?";
const char kOptions[] = "*OPT?";
const char kModuleCount[] = "SYST:CONF:MNUM?";

// Everything model-specific comes from the model row; the serial and graph choices are common to
// all three readouts.
InstrumentInfo readoutInfo(const ScpiReadoutModel& m) {
  InstrumentInfo info;
  info.title = m.title;
  info.cycle = CycleKind::Scan;
  info.serial.baudRate = 9600;
  info.serial.clearFlowControl = true;
  info.serial.raiseRts = false;
  info.serial.queueSize = 0;  // these set neither RTS nor the queue sizes
  info.timerMs = m.timerMs;
  info.watchdogMs = m.watchdogMs;
  info.hasGraph = true;
  info.toggles = true;
  info.tickColumn = 6;
  info.shiftOnPublish = false;  // one history point per kShiftEvery readings
  info.framing.terminator = static_cast<std::uint8_t>(m.terminator);
  // Whichever of CR and LF does not end the reply is not stored, so CR LF and bare
  // terminators both give the clean reply.
  info.framing.dropped = "\r\n";
  info.framing.cut = 1;
  return info;
}

// Replaces only the first "{ch}". For example "ROUT:SCAN (@{ch})" with "101" gives "ROUT:SCAN
// (@101)", while a pattern without a placeholder, such as "READ?", comes back unchanged.
std::string withEntry(std::string_view pattern, const std::string& entry) {
  std::string s(pattern);
  const auto at = s.find("{ch}");
  if (at != std::string::npos) s.replace(at, 4, entry);
  return s;
}

// Strips only spaces and tabs at both ends, because the framing already drops CR and LF.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// The Super-DAQ selects a channel with "ROUT:SCAN" and reads it with "READ?" 100 ms later.
const ScpiReadoutModel& superDaqModel() {
  static const ScpiReadoutModel m{.catalogueName = "1586A Super-DAQ",
                                  .windowClass = "TSuperDAQWindow",
                                  .title = "Fluke Super-DAQ",
                                  .timerMs = 1000,
                                  .watchdogMs = 16000,
                                  .terminator = '\n',
                                  .byteAtATime = false,
                                  .discovery = ScpiDiscovery::Options,
                                  .selectCommand = "ROUT:SCAN (@{ch})",
                                  .readDelayMs = 100,
                                  .readCommand = "READ?",
                                  .ohmsReadCommand = ""};
  return m;
}

// The Black Stack has no selection step, because the channel goes into the read command itself.
const ScpiReadoutModel& blackStackModel() {
  static const ScpiReadoutModel m{.catalogueName = "Hart Black Stack",
                                  .windowClass = "TBlackStackWindow",
                                  .title = "HART Black Stack",
                                  .timerMs = 3000,
                                  .watchdogMs = 8000,
                                  .terminator = '\n',
                                  .byteAtATime = false,
                                  .discovery = ScpiDiscovery::Modules,
                                  .selectCommand = "",
                                  .readDelayMs = 0,
                                  .readCommand = "MEAS? (@{ch})",
                                  .ohmsReadCommand = ""};
  return m;
}

// The STIK is written one byte at a time, ends its replies with CR and has one channel, so its
// commands carry no "{ch}".
const ScpiReadoutModel& stikModel() {
  static const ScpiReadoutModel m{.catalogueName = "Fluke 1551A STIK",
                                  .windowClass = "TFlukeSTIKWindow",
                                  .title = "Fluke 1551A STIK",
                                  .timerMs = 500,
                                  .watchdogMs = 16000,
                                  .terminator = '\r',
                                  .byteAtATime = true,
                                  .discovery = ScpiDiscovery::Fixed,
                                  .selectCommand = "",
                                  .readDelayMs = 0,
                                  .readCommand = "FETC?",
                                  .ohmsReadCommand = "SENS:DATA:OHMS?"};
  return m;
}

// Every entry points at a function-local static, so the pointers stay valid for the life of the
// program.
const std::vector<const ScpiReadoutModel*>& scpiReadoutModels() {
  static const std::vector<const ScpiReadoutModel*> all{&superDaqModel(), &blackStackModel(), &stikModel()};
  return all;
}

// Indices 10 and 22 are zero-based. A reply too short to reach an index counts that slot as empty,
// so a 15-character reply can report only slot 1.
SuperDaqSlots parseSuperDaqOptions(std::string_view reply) {
  SuperDaqSlots s;
  s.slot1 = reply.size() > 10 && reply[10] == '1';
  s.slot2 = reply.size() > 22 && reply[22] == '1';
  return s;
}

// "Ch 1" with entry "001" always comes first. A fitted slot 1 adds entries 101 to 120 and slot 2
// adds 201 to 220, so both slots give 41 rows.
std::vector<ScpiChannel> superDaqChannels(const SuperDaqSlots& slots) {
  std::vector<ScpiChannel> channels{{"Ch 1", "001"}};
  for (int slot : {1, 2}) {
    if (!(slot == 1 ? slots.slot1 : slots.slot2)) continue;
    for (int i = 1; i <= 20; ++i) {
      const std::string entry = std::to_string(slot * 100 + i);
      channels.push_back({"Ch " + entry, entry});
    }
  }
  return channels;
}

// Returns a pointer into the static table, valid for the program's life. Only digit runs exactly
// four long are compared: "HART 2564 ..." gives {2564, 8, 3}, while a run like "25640" is skipped
// whole.
const BlackStackModule* blackStackModuleOf(std::string_view reply) {
  static const BlackStackModule kModules[] = {
      {2560, 2, 1}, {2561, 2, 1}, {2562, 8, 1}, {2563, 2, 3}, {2564, 8, 3},
      {2565, 2, 0}, {2566, 12, 0}, {2567, 2, 1}, {2568, 8, 1},
  };
  // The first run of digits that is a known model number.
  for (std::size_t i = 0; i < reply.size();) {
    if (reply[i] < '0' || reply[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < reply.size() && reply[j] >= '0' && reply[j] <= '9') ++j;
    if (j - i == 4) {
      int model = 0;
      std::from_chars(reply.data() + i, reply.data() + j, model);
      for (const auto& m : kModules)
        if (m.model == model) return &m;
    }
    i = j;
  }
  return nullptr;
}

// After trimming, one leading '+' is accepted. "+3" gives 3 and "12" is capped at kMaxModules, 8.
// "3x", "-1" or more than six characters give nothing.
std::optional<int> parseModuleCount(std::string_view reply) {
  std::string_view s = trimmed(reply);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.size() > 6) return std::nullopt;
  int n = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || ptr != s.data() + s.size() || n < 0) return std::nullopt;
  return std::min(n, ScpiReadout::kMaxModules);
}

// Numbers channels consecutively across modules starting at 1: {2, 8} gives "Chan 1" to "Chan 10".
// A module counted as 0 channels adds no rows.
std::vector<ScpiChannel> blackStackChannels(const std::vector<int>& channelsPerModule) {
  std::vector<ScpiChannel> channels;
  int k = 0;
  for (int count : channelsPerModule)
    for (int i = 0; i < count; ++i) {
      const std::string entry = std::to_string(++k);
      channels.push_back({"Chan " + entry, entry});
    }
  return channels;
}

std::string parseScpiReading(std::string_view reply) {
  const auto v = parseInstrumentFloat(reply);
  // An unreadable value is marked like every other instrument's: "1000" would pass for a
  // believable temperature in the log.
  return v ? formatGeneral(*v) : std::string(kInvalidReading);
}

// `model_` is a reference, so the model must outlive the readout; the model functions return
// statics.
ScpiReadout::ScpiReadout(const ScpiReadoutModel& model) : Instrument(readoutInfo(model)), model_(model) {}

void ScpiReadout::attached() {
  // Until the instrument has told its channels the grid shows the placeholder rows.
  if (model_.discovery == ScpiDiscovery::Fixed) setChannels({{"Ch 1", ""}});
  else setChannels({{"Ch 1", ""}, {"Ch 2", ""}});
}

// Only the first two rows start enabled. For 41 rows, rows 0 and 1 are true; for zero rows the
// vector is empty.
std::vector<bool> ScpiReadout::defaultEnabled(std::size_t rows) const {
  std::vector<bool> flags(rows, false);
  for (std::size_t r = 0; r < rows && r < 2; ++r) flags[r] = true;
  return flags;
}

// Rebuilding the rows resets every enable flag to its default and clears the active channel, so no
// row shows as active until the next `readRow`.
void ScpiReadout::setChannels(std::vector<ScpiChannel> channels) {
  channels_ = std::move(channels);
  std::vector<std::string> names;
  for (const auto& c : channels_) names.push_back(c.name);
  DeviceEngine& e = engine();
  e.setRows(names);
  const std::vector<bool> flags = defaultEnabled(names.size());
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), flags[r]);
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

// CR is appended whatever the model's reply terminator is. `readPending_` is overwritten on every
// send, so a selection command clears it until its read goes out.
void ScpiReadout::sendCommand(const std::string& command, bool isRead) {
  engine().log("Sending:  " + command);
  const std::string bytes = command + "\r";
  if (model_.byteAtATime) {
    for (char c : bytes) engine().send(std::string_view(&c, 1));
  } else {
    engine().send(bytes);
  }
  lastCommand_ = command;
  readPending_ = isRead;
}

// Resets everything discovery gathered so a restart discovers afresh. `channels_` keeps its rows
// until discovery replaces them.
void ScpiReadout::begin() {
  step_ = Step::Identify;
  readings_ = 0;
  moduleCount_ = moduleIndex_ = 0;
  moduleChannels_.clear();
  moduleModels_.clear();
  engine().setActiveChannel(-1);
  sendCommand(kIdentify);
}

// Each received byte is logged as its decimal code in angle brackets.
void ScpiReadout::onByte(std::uint8_t byte) {
  engine().log("<" + std::to_string(byte) + ">");
}

std::string ScpiReadout::readCommandOf(int row) const {
  // The ohms command is used only when the setting is ticked and the model has a non-empty one,
  // which among these models is the STIK alone.
  const char* pattern = ohms_ && *model_.ohmsReadCommand ? model_.ohmsReadCommand : model_.readCommand;
  return withEntry(pattern, channels_[row].entry);
}

// The active channel is set before the bounds check, so -1 from `nextEnabledRow` clears the
// highlight.
void ScpiReadout::readRow(int row) {
  engine().setActiveChannel(row);
  if (row < 0 || row >= static_cast<int>(channels_.size())) return;  // nothing enabled: wait
  // A late answer to an earlier read must not pass for this channel's reading.
  engine().purgeInput();
  const std::string read = readCommandOf(row);
  if (*model_.selectCommand) {
    sendCommand(withEntry(model_.selectCommand, channels_[row].entry));
    // The lambda copies `read`, because the local string is gone by the time the delayed read
    // runs.
    engine().after(model_.readDelayMs, [this, read] { sendCommand(read, true); });
  } else {
    sendCommand(read, true);
  }
}

void ScpiReadout::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  switch (step_) {
    case Step::Identify:
      e.setIdentity(std::string(reply));
      if (model_.discovery == ScpiDiscovery::Options) {
        step_ = Step::Options;
        sendCommand(kOptions);
      } else if (model_.discovery == ScpiDiscovery::Modules) {
        step_ = Step::ModuleCount;
        sendCommand(kModuleCount);
      } else {
        step_ = Step::Reading;
        // Fixed readouts start reading at once on their placeholder row.
        readRow(e.nextEnabledRow(-1));
      }
      return;
    case Step::Options:
      options_ = std::string(reply);
      slots_ = parseSuperDaqOptions(reply);
      e.log("Modules: " + std::to_string(slots_.modules()));
      setChannels(superDaqChannels(slots_));
      step_ = Step::Reading;
      readRow(e.nextEnabledRow(-1));
      return;
    case Step::ModuleCount: {
      const auto count = parseModuleCount(reply);
      if (!count) return;  // not a count: the watchdog asks again
      moduleCount_ = *count;
      moduleIndex_ = 0;
      moduleChannels_.clear();
      moduleModels_.clear();
      break;  // falls through to asking for the first module below
    }
    case Step::ModuleInfo: {
      const BlackStackModule* m = blackStackModuleOf(reply);
      // An unrecognised module is still counted but recorded as model 0 with 0 channels, so it
      // adds no rows.
      moduleModels_.push_back(m ? m->model : 0);
      moduleChannels_.push_back(m ? m->channels : 0);
      // `moduleIndex_` is already 1-based here, matching the MODn just asked for.
      e.log("M" + std::to_string(moduleIndex_) + ": " + std::to_string(moduleChannels_.back()));
      break;
    }
    case Step::Reading: {
      const int active = e.activeChannel();
      if (!readPending_ || active < 0 || active >= static_cast<int>(channels_.size()))
        return;  // not the answer to a read
      readPending_ = false;
      e.publish(active, parseScpiReading(reply), "");
      // With kShiftEvery at 5, the history shifts after readings 5, 10, 15 and so on.
      if (++readings_ % kShiftEvery == 0) e.shiftHistory();
      readRow(e.nextEnabledRow(active));
      return;
    }
  }
  // Module discovery: ask for the next module or build the channel list.
  if (moduleIndex_ < moduleCount_) {
    ++moduleIndex_;
    step_ = Step::ModuleInfo;
    sendCommand("SYST:CONF:MOD" + std::to_string(moduleIndex_) + ":INF?");
    return;
  }
  setChannels(blackStackChannels(moduleChannels_));
  step_ = Step::Reading;
  readRow(e.nextEnabledRow(-1));
}

// Drops any delayed read and stale input, then repeats the last command with its read flag. Before
// anything has been sent it does nothing.
void ScpiReadout::onWatchdog() {
  engine().cancelScheduled();
  engine().purgeInput();
  if (!lastCommand_.empty()) sendCommand(lastCommand_, readPending_);
}

// The STIK's one setting chooses its read command; the other readouts list only what discovery
// found, which nobody sets.
const SettingTable<ScpiReadout>& ScpiReadout::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<ScpiReadout>;
  // The table is built once, on first use, by the immediately called lambda.
  static const SettingTable<ScpiReadout> table([] {
    // Yields a predicate that lists a row only for readouts using discovery `d`.
    const auto discovers = [](ScpiDiscovery d) {
      return [d](const ScpiReadout& r) { return r.model_.discovery == d; };
    };
    const auto slotText = [](bool fitted) { return std::string(fitted ? "Scanner module" : "Empty"); };
    std::vector<R> rows{
        R{.name = "Ohms", .kind = K::Check,
          .get = [](const ScpiReadout& r) { return onOffText(r.ohms_); },
          .set = [](ScpiReadout& r, const std::string& v) { r.ohms_ = v == "TRUE"; return true; },
          .listed = discovers(ScpiDiscovery::Fixed)},
        R{.name = "Options", .kind = K::Text, .get = [](const ScpiReadout& r) { return r.options_; },
          .listed = discovers(ScpiDiscovery::Options)},
        R{.name = "Slot 1", .kind = K::Text,
          .get = [slotText](const ScpiReadout& r) { return slotText(r.slots_.slot1); },
          .listed = discovers(ScpiDiscovery::Options)},
        R{.name = "Slot 2", .kind = K::Text,
          .get = [slotText](const ScpiReadout& r) { return slotText(r.slots_.slot2); },
          .listed = discovers(ScpiDiscovery::Options)},
        R{.name = "Modules", .kind = K::Text,
          .get = [](const ScpiReadout& r) { return std::to_string(r.slots_.modules()); },
          .label = "Modules: ", .listed = discovers(ScpiDiscovery::Options)},
    };
    // One row per module the stack reported: its model and channel count.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxModules); ++i) {
      // Keys run "M1" to "M8", one above the zero-based index that `get` reads.
      const std::string key = "M" + std::to_string(i + 1);
      rows.push_back(R{.name = key, .kind = K::Text,
                       .get = [i](const ScpiReadout& r) {
                         return std::to_string(r.moduleModels_[i]) + " (" + std::to_string(r.moduleChannels_[i]) + ")";
                       },
                       .label = key + ": ",
                       .listed = [i](const ScpiReadout& r) {
                         // Listing a row only while `i` is below the number of recorded modules
                         // keeps `get`'s index inside `moduleModels_`, and `moduleChannels_` grows
                         // in step with it.
                         return r.model_.discovery == ScpiDiscovery::Modules && i < r.moduleModels_.size();
                       }});
    }
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> ScpiReadout::settings() const { return settingTable().describe(*this); }

bool ScpiReadout::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
