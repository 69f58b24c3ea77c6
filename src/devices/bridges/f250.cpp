/*
 * Drives a two-input thermometer, reading one row at a time and moving on only when a reply
 * arrives. Each input, A or B, may sit behind a switchbox of 8 or 16 channels. f250Channels turns
 * layout_ into row names, and applySettings loads them into the engine with default enabled flags
 * and clears the per-input cursors. begin sends "M@" then "Q_"; the first reply after "Q_" becomes
 * the identity and starts measureNext, which alternates inputs and calls measure to send units and
 * the select command. onReply matches each parsed reply to a row, publishes it and measures the
 * next, while onWatchdog marks the awaited row invalid and asks again.
 */
#include "devices/bridges/f250.h"

#include "devices/bridges/bridge_common.h"
#include "devices/bridges/setting_values.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

const char kConfiguration[] = "Configuration";
const char kSixteenA[] = "16 Channel A";
const char kSixteenB[] = "16 Channel B";
// The setting's name is itself the serial format it selects: when checked, f250Info switches to
// 19200 baud with two stop bits.
const char kFast[] = "19200,n, 8, 2";
const char kUnitsA[] = "Units A";
const char kUnitsB[] = "Units B";

// A choice's index is the digit sent after "U" when an input's units are set, so the order must
// stay Celsius, Fahrenheit, Kelvin, Ohms.
const std::vector<std::string>& unitChoices() {
  static const std::vector<std::string> c{"Celsius", "Fahrenheit", "Kelvin", "Ohms"};
  return c;
}

// Only baud rate and stop bits depend on fast; everything else comes from the family defaults. The
// explicit length 3 keeps the leading NUL byte, where construction from the bare literal would
// stop.
InstrumentInfo f250Info(bool fast) {
  InstrumentInfo info = bridgeFamilyInfo(F250::kTitle, CycleKind::Block, F250::kTimerMs, F250::kReplyTimeoutMs, '\n',
                                         std::string("\0\r ", 3));
  if (fast) {  // "19200,n, 8, 2"
    info.serial.baudRate = 19200;
    info.serial.stopBits = 2;
  }
  return info;
}

// Builds 'S', the input letter and a two-digit channel: ('B', 7) gives "SB07", ('A', 12) gives
// "SA12".
std::string rowName(char input, int channel) {
  std::string name{'S', input};
  if (channel < 10) name += '0';
  return name + std::to_string(channel);
}

}  // namespace

// The index encodes the switchboxes as bits, 1 for input A and 2 for input B, which the
// Configuration setting relies on in both directions.
const std::vector<std::string>& f250Configurations() {
  static const std::vector<std::string> c{"Single F250 - No Switchboxes", "F250 + SB250 in Channel A",
                                          "F250 + SB250 in Channel B", "F250 + SB250 in Channels A and B"};
  return c;
}

std::vector<std::string> f250Channels(const F250Layout& layout) {
  std::vector<std::string> names;
  for (const auto& [input, box, count] : {std::tuple{'A', layout.boxA, layout.channelsA},
                                          std::tuple{'B', layout.boxB, layout.channelsB}}) {
    // No box gives the single row 00; with a box, only a count of exactly 16 gives 16 rows and any
    // other value 8. A 16-channel box on A and none on B yields SA00..SA15 then SB00, 17 rows, all
    // A rows first.
    const int channels = box ? (count == 16 ? 16 : 8) : 1;
    for (int c = 0; c < channels; ++c) names.push_back(rowName(input, c));
  }
  return names;
}

int f250ChannelCode(std::string_view code) {
  // The second character runs through ASCII '0'..'?', which are consecutive, so "07" gives 7, "0:"
  // gives 10 and "0?" gives 15.
  if (code.size() != 2 || code[0] != '0' || code[1] < '0' || code[1] > '?') return -1;
  return code[1] - '0';
}

std::optional<F250Reply> parseF250Reply(std::string_view reply) {
  // A reply is read as input letter, value, unit letter and a two-character channel code at the
  // end: "A1.5C03" gives input A, value "1.5", units "CEL" and code "03".
  if (reply.size() < 5 || (reply[0] != 'A' && reply[0] != 'B')) return std::nullopt;
  F250Reply r;
  r.input = reply[0];
  r.code = std::string(reply.substr(reply.size() - 2));
  const char unit = reply[reply.size() - 3];
  switch (unit) {
    case 'C': r.units = "CEL"; break;
    case 'F': r.units = "FAR"; break;
    case 'K': r.units = "KEL"; break;
    case 'R': r.units = "OHM"; break;
    case 'E': r.units = "Error"; break;
    default: r.units = std::string(1, unit); break;
  }
  // An error reply carries its code ("E01") where the value would be.
  const std::string_view value =
      reply[1] == 'E' ? reply.substr(1, 3) : reply.substr(1, reply.size() - 4);
  // Any 'E' or 'e' rejects the value, so error codes and exponent forms such as "1e2" both become
  // kInvalidReading even though the latter would parse.
  const bool valid = value.find('E') == std::string_view::npos && value.find('e') == std::string_view::npos &&
                     parseInstrumentFloat(value).has_value();
  r.value = valid ? toUserDecimal(value) : std::string(kInvalidReading);
  return r;
}

F250::F250() : Instrument(f250Info(false)) {}

void F250::attached() { applySettings(); }

std::vector<bool> F250::defaultEnabled(std::size_t rows) const {
  // The first row of each input, and every switchbox row.
  std::vector<bool> flags(rows, false);
  const auto names = f250Channels(layout_);
  // names[r][1] is the input letter; rows beyond the layout's name list stay disabled.
  for (std::size_t r = 0; r < rows && r < names.size(); ++r)
    flags[r] = names[r].ends_with("00") || hasBox(names[r][1]);
  return flags;
}

// Only the serial part of the fresh info is copied. Changes to layout_ or fast_ take effect here,
// since row names and defaults are rebuilt only in this method while hasBox reads layout_
// directly.
void F250::applySettings() {
  const InstrumentInfo fresh = f250Info(fast_);
  mutableInfo().serial = fresh.serial;
  const auto names = f250Channels(layout_);
  engine().setRows(names);
  const auto flags = defaultEnabled(names.size());
  for (std::size_t r = 0; r < names.size(); ++r) engine().setEnabled(static_cast<int>(r), flags[r]);
  engine().setActiveChannel(-1);
  // Row indexes from the old layout may name different rows now, so the outstanding row and both
  // cursors are cleared.
  awaiting_ = -1;
  cursor_[0] = cursor_[1] = -1;
  engine().notifyRowsChanged();
}

int F250::rowNamed(std::string_view name) const {
  const auto& rows = engine().rows();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].name == name) return static_cast<int>(r);
  return -1;
}

// Sends with CR LF but logs without it; onReply's identification compares the last command with
// "Q_\r\n", so that terminator must stay.
void F250::sendControl(const std::string& command) {
  engine().send(command + "\r\n");
  engine().log(command);
}

void F250::begin() {
  identified_ = false;
  awaiting_ = -1;
  lastInput_ = 0;
  cursor_[0] = cursor_[1] = -1;
  engine().setActiveChannel(-1);
  // After kStartDelayMs "M@" goes out and kControlGapMs later "Q_"; only the reply following "Q_"
  // is taken as the identity.
  engine().after(kStartDelayMs, [this] {
    sendControl("M@");
    engine().after(kControlGapMs, [this] { sendControl("Q_"); });
  });
}

void F250::measure(int row) {
  DeviceEngine& e = engine();
  // awaiting_ and the active channel are set before the range check, so measure(-1) leaves nothing
  // outstanding and the watchdog later restarts from the first enabled row.
  awaiting_ = row;
  e.setActiveChannel(row);
  if (row < 0 || row >= static_cast<int>(e.rows().size())) return;  // nothing enabled: wait
  const std::string name = e.rows()[row].name;
  const char input = name.size() > 1 ? name[1] : 'A';
  // name is copied into the lambda because it may run later, after the input-change pause.
  auto send = [this, name, input] {
    const std::string select = input == 'A' ? "MI" : "MJ";
    // Without a box, the select command alone, with CR LF, makes the measurement.
    if (!hasBox(input)) {
      sendControl(select);
      return;
    }
    // A channel command: the two bytes, then the channel name and a line feed 50 ms later.
    engine().send(select);
    engine().after(kControlGapMs, [this, name] {
      engine().send(name + "\n");
      engine().log(name);
    });
  };
  if (input != lastInput_) {
    // The other input: its units first, and a pause before the instrument is asked again.
    lastInput_ = input;
    // units_[0] belongs to input A; with the defaults, switching to input B sends "U3".
    sendControl("U" + std::to_string(units_[input == 'A' ? 0 : 1]));
    e.after(kInputChangeMs, send);
  } else {
    send();
  }
}

void F250::measureNext() {
  // Alternates between the inputs; within an input, the next enabled row after the one last read.
  const auto& rows = engine().rows();
  const auto& enabled = engine().enabledFlags();
  // With no valid outstanding row the current input counts as B, so input A is tried first.
  const char current = awaiting_ >= 0 && awaiting_ < static_cast<int>(rows.size()) ? rows[awaiting_].name[1] : 'B';
  auto nextOf = [&](char input) {
    const int i = input == 'A' ? 0 : 1;
    const int n = static_cast<int>(rows.size());
    for (int step = 1; step <= n; ++step) {
      // Scans circularly from the row after cursor_[i], ending on the cursor row itself; a cursor
      // of -1 starts the scan at row 0. Rows SA00, SA01, SB00 with cursor_[0] = 1: step 1 hits
      // SB00 (wrong input), step 2 returns 0. With no rows the loop never runs, so the modulo by
      // zero is never reached.
      const int r = (std::max(cursor_[i], -1) + step + n) % n;
      if (enabled[r] && rows[r].name[1] == input) return r;
    }
    return -1;
  };
  // The other input comes first; only if it has no enabled row does the same input continue, and
  // with none at all measure(-1) leaves the engine idle.
  int row = nextOf(current == 'A' ? 'B' : 'A');
  if (row < 0) row = nextOf(current);
  if (row >= 0) cursor_[rows[row].name[1] == 'A' ? 0 : 1] = row;
  measure(row);
}

void F250::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  e.logReply(reply);
  e.showReply(std::string(reply));
  if (!identified_) {
    // Replies to "M@", or anything else before "Q_" was the last command, are ignored.
    if (e.lastCommand() != "Q_\r\n") return;
    identified_ = true;
    e.setIdentity(std::string(reply));
    measureNext();
    return;
  }
  const auto parsed = parseF250Reply(reply);
  // Unparsed replies and replies with no row outstanding never publish.
  if (!parsed || awaiting_ < 0 || awaiting_ >= static_cast<int>(e.rows().size())) return;
  if (e.rows()[awaiting_].name[1] != parsed->input) return;  // not the input asked for
  int row;
  if (hasBox(parsed->input)) {
    // The reply names its switchbox channel; one that names no row of this input is dropped.
    const int channel = f250ChannelCode(parsed->code);
    // Code "0:" on input A looks up "SA10", which only a 16-channel layout has.
    row = channel < 0 ? -1 : rowNamed(rowName(parsed->input, channel));
    if (row < 0) return;
  } else {
    row = rowNamed(rowName(parsed->input, 0));
  }
  // The published row can differ from awaiting_ when the reply names another channel of the same
  // input; the cycle moves on either way.
  e.publish(row, parsed->value, parsed->units);
  measureNext();
}

void F250::onWatchdog() {
  // A lost reply: the row waited for is no longer current, and it is asked for again.
  DeviceEngine& e = engine();
  // Pending delayed sends, such as a channel name still due, are dropped so they cannot follow the
  // re-sent command.
  e.cancelScheduled();
  if (!identified_) {
    sendControl("Q_");
    return;
  }
  // With no outstanding row the first enabled row is retried; if there is none, measure(-1) just
  // clears the active channel.
  const int row = awaiting_ >= 0 ? awaiting_ : e.nextEnabledRow(-1);
  if (row >= 0) e.publish(row, kInvalidReading, "");
  lastInput_ = 0;  // the instrument may have been reset: send the units again
  measure(row);
}

void F250::onClose() { sendControl("SYSTEM:LOCAL"); }

const SettingTable<F250>& F250::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<F250>;
  auto sixteen = [](const char* name, int F250Layout::*channels, bool F250Layout::*box) {
    return R{.name = name, .kind = K::Check,
             .get = [channels](const F250& f) { return onOffText(f.layout_.*channels == 16); },
             .set = [channels](F250& f, const std::string& v) {
               // Checked means "TRUE" and 16 channels; any other value sets 8. The row is offered
               // only while that input has a box.
               f.layout_.*channels = v == "TRUE" ? 16 : 8;
               return true;
             },
             .enabled = [box](const F250& f) { return f.layout_.*box; }};
  };
  auto units = [](const char* name, const char* label, int input) {
    return R{.name = name, .kind = K::Choice, .choices = unitChoices(),
             .get = [input](const F250& f) { return choiceAt(unitChoices(), f.units_[input]); },
             .set = [input](F250& f, const std::string& v) {
               if (!setChoice(f.units_[input], unitChoices(), v)) return false;
               f.lastInput_ = 0;  // sent with the next measurement
               return true;
             },
             .label = label};
  };
  // Built once and shared by every F250; each lambda works on the F250 it is handed and holds no
  // instance of its own.
  static const SettingTable<F250> table({
      R{.name = kConfiguration, .kind = K::Choice, .choices = f250Configurations(),
        .get = [](const F250& f) {
          // boxA + 2 * boxB picks the entry: a box on B only gives index 2, the Channel B
          // configuration.
          return f250Configurations()[int(f.layout_.boxA) + 2 * int(f.layout_.boxB)];
        },
        .set = [](F250& f, const std::string& v) {
          int c = 0;
          if (!setChoice(c, f250Configurations(), v)) return false;
          // Index 3 sets both boxes; c & 2 is nonzero, hence true, only for indexes 2 and 3.
          f.layout_.boxA = c & 1;
          f.layout_.boxB = c & 2;
          return true;
        }},
      sixteen(kSixteenA, &F250Layout::channelsA, &F250Layout::boxA),
      sixteen(kSixteenB, &F250Layout::channelsB, &F250Layout::boxB),
      R{.name = kFast, .kind = K::Check,
        .get = [](const F250& f) { return onOffText(f.fast_); },
        .set = [](F250& f, const std::string& v) {
          // fast_ reaches the serial settings only when applySettings rebuilds them.
          f.fast_ = v == "TRUE";
          return true;
        }},
      units(kUnitsA, "Units, input A", 0),
      units(kUnitsB, "Units, input B", 1),
  });
  return table;
}

std::vector<SettingDescriptor> F250::settings() const { return settingTable().describe(*this); }

bool F250::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
