/*
 * Drives a bridge by text commands ending in CR: it asks "*IDN?", takes the first reply as the
 * identity that decides the channel rows, then reads the enabled rows in turn, each reply starting
 * the next read. A read either asks for the front-panel value or sends the group's configuration
 * commands, the channel select and "READ?" spaced kCommandGapMs apart; only a reply after the last
 * command is accepted. olvexReading or olvexFrontPanelReading turns the reply into value and
 * units. The watchdog re-identifies or re-reads the current row. groups_ holds one settings set
 * per channel group, edited through a static setting table.
 */
#include "devices/bridges/olvex.h"

#include <cmath>
#include <cstdio>

#include "devices/bridges/bridge_common.h"
#include "devices/bridges/setting_values.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

// Indexed by group: channels 1..3 are groups 0..2, channels from 10 up are group 3.
const char* const kGroupNames[4] = {"Channel 1", "Channel 2", "Channel 3", "Chans 10-19"};
const char kReferenceValue[] = "Channel 3 Function Value";
const char kFrontPanel[] = "Front panel readings";
const char kInvalidNumber[] = "-1002";
const char kConversionFailed[] = "-1001";
constexpr double kSpans[3] = {125.0, 500.0, 2500.0};
constexpr double kCurrents[6] = {0.1, 0.5, 1.0, 2.0, 5.0, 10.0};
// Indexed like olvexReferenceChoices, so reference choice i sends code i; the last entry is for
// the Channel 3 choice.
const char* const kReferenceCodes[6] = {"201", "202", "203", "204", "205", "3"};

// The choice index is cast straight to OlvexFunction, so the list order follows that enum; only
// group 2, Channel 3, gets the fourth choice.
std::vector<std::string> functionChoices(int group) {
  std::vector<std::string> c = olvexFunctionChoices();
  if (group == 2) c.push_back("Reference Resistor");
  return c;
}

std::vector<std::string> referenceChoices(int group) {
  std::vector<std::string> c = olvexReferenceChoices();
  if (group == 2) c.pop_back();  // channel 3 cannot be its own reference
  return c;
}

// Fifteen significant digits, trailing zeros dropped: 1.0000123 x 100 shows as 100.00123 and not
// as the nearest double's 100.00122999999999.
std::string productText(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return toUserDecimal(buf);
}

}  // namespace

const std::vector<std::string>& olvexFunctionChoices() {
  static const std::vector<std::string> c{"Volts", "Ohms", "Ratio"};
  return c;
}
const std::vector<std::string>& olvexReferenceChoices() {
  static const std::vector<std::string> c{"1 Ohm", "10 Ohm", "25 Ohm", "100 Ohm", "400 Ohm", "Channel 3"};
  return c;
}
const std::vector<std::string>& olvexCurrentChoices() {
  static const std::vector<std::string> c{"0.1", "0.5", "1.0", "2.0", "5.0", "10.0"};
  return c;
}
const std::vector<std::string>& olvexRangeChoices() {
  static const std::vector<std::string> c{"Low", "Med", "High"};
  return c;
}

long olvexOhmsRange(int range, int current) {
  // Out-of-range indexes give 0, so the range text reads "0-0ohm"; otherwise the quotient is
  // rounded to the nearest integer.
  if (range < 0 || range > 2 || current < 0 || current > 5) return 0;
  return std::lround(kSpans[range] / kCurrents[current]);
}

std::string olvexRangeText(int range, int current) {
  return "0-" + std::to_string(olvexOhmsRange(range, current)) + "ohm";
}

std::string olvexCurrentText(int current) {
  static const char* const kTexts[6] = {"0.1", "0.5", "1", "2", "5", "10"};
  // The texts drop the ".0" of the choice list, so index 5 sends "10"; an invalid index falls back
  // to "1".
  return current >= 0 && current < 6 ? kTexts[current] : "1";
}

std::vector<std::string> olvexConfigureCommands(const OlvexChannelSettings& s) {
  // An invalid reference index falls back to entry 2.
  const std::string reference = kReferenceCodes[s.reference >= 0 && s.reference < 6 ? s.reference : 2];
  switch (s.function) {
    case OlvexFunction::Volts:
      return {"SENSE:FUNC VOLT", "SENSE:VOLT:RANG 0.1"};
    case OlvexFunction::Ratio:
      return {"SENSE:FUNC RAT", "SENSE:RAT:REF " + reference};
    case OlvexFunction::Ohms:
    // Ohms and ReferenceResistor both fall through to the four-wire resistance commands: range Med
    // with current 2.0 sends "CURR 2" and "SENS:FRES:RANG 250,2".
    case OlvexFunction::ReferenceResistor:
      break;
  }
  const std::string current = olvexCurrentText(s.current);
  return {"SENSE:FUNC FRES", "CURR " + current,
          "SENS:FRES:RANG " + std::to_string(olvexOhmsRange(s.range, s.current)) + "," + current,
          "SENSE:FRES:REF " + reference};
}

std::vector<std::string> olvexChannels(std::string_view identity) {
  // CHAN 2 and CHAN 3 always come first; an identity containing the searched model name adds CHAN
  // 10..19 (12 rows), and any other, including the empty one used before identification, adds CHAN
  // 1 (3 rows).
  std::vector<std::string> names{"CHAN 2", "CHAN 3"};
  if (identity.find("Varnek") == std::string_view::npos) {
    names.push_back("CHAN 1");
    return names;
  }
  for (int n = 10; n <= 19; ++n) names.push_back("CHAN " + std::to_string(n));
  return names;
}

int olvexGroupOfChannel(int channel) {
  if (channel >= 1 && channel <= 3) return channel - 1;
  // Channels 4..9 and below 1 have no group; every channel from 10 up, not only 10..19, is group
  // 3.
  return channel >= 10 ? 3 : -1;
}

int olvexGroupOf(std::string_view rowName) {
  const auto n = channelNumberOf(rowName);
  return n ? olvexGroupOfChannel(*n) : -1;
}

OlvexReading olvexReading(std::string_view reply, const OlvexChannelSettings& s, bool convertAllowed,
                          std::string_view referenceValue) {
  static const char* const kUnits[] = {"Volt", "Ohm", "Ratio", "OhmC"};
  // Only the text before the first comma is the value.
  const std::string_view text = beforeFirstComma(reply);
  if (s.function == OlvexFunction::ReferenceResistor) {
    // The row shows the reference resistor's value as the user gave it.
    const auto ref = parseUserFloat(referenceValue);
    // The reply itself is ignored; a reference value that does not parse shows kConversionFailed.
    return {ref ? formatGeneral(*ref) : kConversionFailed, "OhmC"};
  }
  const auto value = parseInstrumentFloat(text);
  // kUnits is indexed by the function, so the enum order must match Volt, Ohm, Ratio, OhmC.
  if (!value) return {kInvalidNumber, kUnits[static_cast<int>(s.function)]};
  if (s.function == OlvexFunction::Ratio && s.convertRatio && convertAllowed) {
    // Only a real ratio is converted: the invalid code times the reference would pass for a
    // believable resistance.
    const auto ref = parseUserFloat(referenceValue);
    if (!ref || !std::isfinite(*value * *ref)) return {kConversionFailed, "OhmC"};
    // Reply "0.5" with reference value "100" gives productText(50), "50", in OhmC; std::isfinite
    // catches a product that overflows, such as 1e300 times 1e10.
    return {productText(*value * *ref), "OhmC"};
  }
  return {toUserDecimal(text), kUnits[static_cast<int>(s.function)]};
}

OlvexReading olvexFrontPanelReading(std::string_view reply) {
  // Front-panel replies carry "value,units"; without a comma the units are empty, and an
  // unparseable value still keeps its units.
  const std::size_t comma = reply.find(',');
  const std::string_view text = reply.substr(0, comma);
  const std::string units = comma == std::string_view::npos ? "" : std::string(reply.substr(comma + 1));
  if (!parseInstrumentFloat(text)) return {kInvalidReading, units};
  return {toUserDecimal(text), units};
}

Olvex::Olvex() : Instrument(bridgeInfo(kTitle, kTimerMs, kWatchdogMs)) {}

// Before identification the empty identity gives the three rows CHAN 2, CHAN 3, CHAN 1.
void Olvex::attached() { setChannels(rowsFor("")); }

std::vector<BridgeRow> Olvex::rowsFor(std::string_view identity) const { return channelRows(olvexChannels(identity)); }

std::vector<bool> Olvex::defaultEnabled(std::size_t rows) const {
  std::vector<bool> flags(rows, false);
  // The first three rows are enabled: CHAN 2, CHAN 3 and then CHAN 1, or CHAN 10 when the wider
  // list is used.
  for (std::size_t r = 0; r < rows && r < 3; ++r) flags[r] = true;
  return flags;
}

void Olvex::setChannels(std::vector<BridgeRow> rows) {
  // rows_ holds the channel numbers at the same indexes as the engine's rows, which sendRead and
  // onReply rely on.
  rows_ = std::move(rows);
  const std::vector<std::string> names = rowNames(rows_);
  DeviceEngine& e = engine();
  e.setRows({});  // fresh rows: a reading of the old list must not show under a new name
  e.setRows(names);
  const std::vector<bool> flags = defaultEnabled(names.size());
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), flags[r]);
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

void Olvex::sendCommand(const std::string& command) {
  engine().send(command + "\r");
  engine().log(command);
}

void Olvex::begin() {
  step_ = Step::Identify;
  readPending_ = frontPanelPending_ = false;
  // The slower kTimerMs interval holds until identification, when onReply switches to
  // kScanTimerMs.
  engine().setTimerInterval(kTimerMs);
  engine().setActiveChannel(-1);
  sendCommand("*IDN?");
}

void Olvex::readRow(int row) {
  DeviceEngine& e = engine();
  e.setActiveChannel(row);
  // Clearing both flags before configuring means a reply arriving while commands are still going
  // out is dropped by onReply.
  readPending_ = frontPanelPending_ = false;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;  // nothing enabled: wait
  // A late answer to an earlier read must not pass for this row's reading.
  e.purgeInput();
  prepareRow(row, [this, row] { sendRead(row); });
}

void Olvex::sendRead(int row) {
  DeviceEngine& e = engine();
  const int channel = rows_[row].channel;
  // Front-panel mode skips the configuration and asks for the channel's displayed reading.
  if (frontPanel_) {
    sendCommand("READ" + std::to_string(channel) + "?");
    frontPanelPending_ = true;
    return;
  }
  const int g = olvexGroupOfChannel(channel);
  // A channel with no group is configured with group 0's settings.
  std::vector<std::string> commands = olvexConfigureCommands(groups_[g < 0 ? 0 : g]);
  commands.push_back("SENSE:CHAN " + std::to_string(channel));
  commands.push_back("READ?");
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const bool last = i + 1 == commands.size();
    // Command i goes out i gaps after the start: an Ohms read sends six commands at 0 to 5 gaps,
    // and readPending_ turns on only with the last, "READ?".
    e.after(static_cast<std::int64_t>(i) * kCommandGapMs, [this, cmd = commands[i], last] {
      sendCommand(cmd);
      if (last) readPending_ = true;
    });
  }
}

void Olvex::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  // In the Identify step any reply is taken as the identity, which replaces the rows and starts
  // reading from the first enabled one.
  if (step_ == Step::Identify) {
    e.setIdentity(std::string(reply));
    setChannels(rowsFor(reply));
    e.setTimerInterval(kScanTimerMs);
    step_ = Step::Reading;
    readRow(e.nextEnabledRow(-1));
    return;
  }
  const int active = e.activeChannel();
  // Accepted only while a read is pending and the active row exists.
  if ((!readPending_ && !frontPanelPending_) || active < 0 || active >= static_cast<int>(rows_.size()))
    return;  // not the answer to a read
  OlvexReading reading;
  if (frontPanelPending_) {
    reading = olvexFrontPanelReading(reply);
  } else {
    const int g = olvexGroupOfChannel(rows_[active].channel);
    // Ratio conversion is passed as allowed only for groups 0 and 1, Channel 1 and Channel 2.
    reading = olvexReading(reply, groups_[g < 0 ? 0 : g], g == 0 || g == 1, referenceValue_);
  }
  e.log("Value Pre: " + std::string(beforeFirstComma(reply)));
  e.log("Value Post: " + reading.value);
  e.publish(active, reading.value, reading.units);
  // readRow leaves the engine waiting when the next enabled row is out of range.
  readRow(e.nextEnabledRow(active));
}

void Olvex::onWatchdog() {
  // Scheduled commands still pending are dropped before anything is sent again.
  engine().cancelScheduled();
  if (step_ == Step::Identify) {
    sendCommand("*IDN?");
    return;
  }
  // The row is configured again: the bridge may have been reset while it was silent.
  const int active = engine().activeChannel();
  readRow(active >= 0 ? active : engine().nextEnabledRow(-1));
}

const SettingTable<Olvex>& Olvex::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<Olvex>;
  // Built once, by an immediately invoked lambda, and shared by every Olvex.
  static const SettingTable<Olvex> table([] {
    std::vector<R> rows{
        R{.name = kReferenceValue, .kind = K::Text,
          .get = [](const Olvex& o) { return o.referenceValue_; },
          .set = [](Olvex& o, const std::string& v) { o.referenceValue_ = v; return true; },
          .label = "Reference value (ohms)"},
        R{.name = kFrontPanel, .kind = K::Check,
          .get = [](const Olvex& o) { return onOffText(o.frontPanel_); },
          .set = [](Olvex& o, const std::string& v) { o.frontPanel_ = v == "TRUE"; return true; }},
    };
    // One tab per group; each choice is kept as its index in the list the tab offers.
    for (int g = 0; g < 4; ++g) {
      const std::string p = kGroupNames[g];
      // p is captured by reference but only read while building the name during this iteration;
      // the row's own lambdas copy g, choices and member.
      auto indexRow = [g, &p](const char* field, std::string label, std::vector<std::string> choices,
                              int OlvexChannelSettings::*member) {
        return R{.name = p + " " + field, .kind = K::Choice, .choices = choices,
                 .get = [g, choices, member](const Olvex& o) { return choiceAt(choices, o.groups_[g].*member); },
                 .set = [g, choices, member](Olvex& o, const std::string& v) {
                   return setChoice(o.groups_[g].*member, choices, v);
                 },
                 .label = std::move(label)};
      };
      const std::vector<std::string> functions = functionChoices(g);
      rows.push_back(R{.name = p + " Function", .kind = K::Choice, .choices = functions,
                       .get = [g, functions](const Olvex& o) {
                         // The stored enum value is used as the index into this group's function
                         // list.
                         return choiceAt(functions, static_cast<int>(o.groups_[g].function));
                       },
                       .set = [g, functions](Olvex& o, const std::string& v) {
                         int f = 0;
                         if (!setChoice(f, functions, v)) return false;
                         o.groups_[g].function = static_cast<OlvexFunction>(f);
                         return true;
                       }});
      rows.push_back(indexRow("Reference Resistor", p + " Reference Resistor", referenceChoices(g),
                              &OlvexChannelSettings::reference));
      rows.push_back(indexRow("Current", p + " Current (mA)", olvexCurrentChoices(), &OlvexChannelSettings::current));
      rows.push_back(indexRow("Range", p + " Range", olvexRangeChoices(), &OlvexChannelSettings::range));
      // Derived from range and current: shown beside them, never set nor saved.
      rows.push_back(R{.name = p + " Range Text", .kind = K::Text,
                       .get = [g](const Olvex& o) {
                         return olvexRangeText(o.groups_[g].range, o.groups_[g].current);
                       },
                       .label = p + " Ohms range"});
      // Channel 3 is the reference itself: it has no ratio to convert.
      if (g != 2)
        rows.push_back(R{.name = p + " Convert Ratio", .kind = K::Check,
                         .get = [g](const Olvex& o) { return onOffText(o.groups_[g].convertRatio); },
                         .set = [g](Olvex& o, const std::string& v) {
                           // The row is offered only while the group's function is Ratio, and
                           // Channel 3 has none.
                           o.groups_[g].convertRatio = v == "TRUE";
                           return true;
                         },
                         .enabled = [g](const Olvex& o) { return o.groups_[g].function == OlvexFunction::Ratio; }});
    }
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> Olvex::settings() const { return settingTable().describe(*this); }

bool Olvex::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
