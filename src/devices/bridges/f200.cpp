/*
 * Drives the ASL F200 through a chain paced by its replies. begin waits kStepMs, sends
 * "SYSTEM:REMOTE", waits again and measures the first enabled row. Each reply that names the
 * awaited channel is published and triggers the measure of the next enabled row. awaiting_ is the
 * one row with a measure command outstanding, which onReply, onWatchdog and measure all check.
 * pendingUnits_ holds a unit command that measure sends just ahead of its measure command. onClose
 * returns the instrument to local control and stops unit changes.
 */
#include "devices/bridges/f200.h"

#include <charconv>

#include "base/text_tables.h"
#include "devices/bridges/bridge_common.h"
#include "devices/bridges/setting_values.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

const char kMeasure[] = "MEASURE:CHANNEL? ";
const char kChannels[] = "Channels";
const char kUnits[] = "Units";

InstrumentInfo f200Info() {
  // Replies end on line feed here, with carriage return added below as a second terminator.
  InstrumentInfo info = bridgeFamilyInfo(F200::kTitle, CycleKind::Block, F200::kTimerMs, F200::kReplyTimeoutMs, '\n',
                                         std::string("\0", 1));
  // A reply ends with carriage return or line feed; the other end of a CR LF pair makes an
  // empty line, which is ignored.
  info.framing.orTerminator = '\r';
  return info;
}

const std::vector<std::string>& channelChoices() {
  // The order matters: index 1, "8 Channel", is what the Channels setting compares with and
  // returns for 8 channels.
  static const std::vector<std::string> c{"2 Channel", "8 Channel"};
  return c;
}

}  // namespace

const std::vector<std::string>& f200UnitChoices() {
  // Index 0, "CEL", is the start value of units_; begin sends no unit command for it.
  static const std::vector<std::string> c{"CEL", "FAR", "K", "R"};
  return c;
}

// Example: "3,21.45,..." gives channel 3 and value 21.45 with the user's decimal separator. Spaces
// around the channel are trimmed. "3a" or an empty channel fails because from_chars must consume
// the whole text.
std::optional<F200Reply> parseF200Reply(std::string_view reply) {
  const std::size_t first = reply.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = reply.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::string_view number = reply.substr(0, first);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  F200Reply r;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), r.channel);
  if (number.empty() || ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  const std::string_view value = reply.substr(first + 1, second - first - 1);
  // A value that is not a number becomes the invalid-reading text, but the reply is still accepted
  // for its channel.
  r.value = parseInstrumentFloat(value) ? toUserDecimal(value) : std::string(kInvalidReading);
  // Up to three unit characters are taken starting two past the second comma; units stay empty
  // when the reply ends before that.
  if (second + 2 < reply.size()) r.units = std::string(reply.substr(second + 2, 3));
  return r;
}

// Any count other than 8 becomes 2.
F200::F200(int channels) : Instrument(f200Info()), channels_(channels == 8 ? 8 : 2) {}

void F200::attached() { applySettings(); }

void F200::applySettings() {
  std::vector<std::string> names;
  // Rows "Channel 1" to "Channel n", all enabled. A changed Channels setting reaches the rows only
  // when this runs.
  for (int c = 1; c <= channels_; ++c) names.push_back("Channel " + std::to_string(c));
  engine().setRows(names);
  for (std::size_t r = 0; r < names.size(); ++r) engine().setEnabled(static_cast<int>(r), true);
  engine().notifyRowsChanged();
}

void F200::sendCommand(const std::string& command) {
  // Commands end with CR LF; the log gets the bare command.
  engine().send(command + "\r\n");
  engine().log(command);
}

void F200::begin() {
  // started_ lets chooseUnits accept changes. awaiting_ is reset so that a reply arriving before
  // the first measure is ignored.
  started_ = true;
  awaiting_ = -1;
  // A non-default unit chosen before the run goes out with the first measure command.
  pendingUnits_ = units_ == 0 ? "" : "UNIT:TEMP " + f200UnitChoices()[units_] + " ";
  engine().setActiveChannel(-1);
  // With kStepMs = 400, remote mode is sent at 400 ms and the first measure at 800 ms.
  engine().after(kStepMs, [this] {
    sendCommand("SYSTEM:REMOTE");
    engine().after(kStepMs, [this] { measure(engine().nextEnabledRow(-1)); });
  });
}

void F200::measure(int row) {
  // awaiting_ is set before sending so the reply check matches. With row -1 the chain stops until
  // the watchdog restarts it.
  awaiting_ = row;
  engine().setActiveChannel(row);
  if (row < 0) return;  // nothing enabled: wait
  if (!pendingUnits_.empty()) {
    sendCommand(pendingUnits_);
    pendingUnits_.clear();
  }
  // Rows are counted from 0 and channels from 1: row 2 sends "MEASURE:CHANNEL? 3".
  sendCommand(kMeasure + std::to_string(row + 1));
}

void F200::onReply(std::string_view reply) {
  // Empty lines, made by the second half of a CR LF pair, are dropped before logging.
  if (reply.empty()) return;
  DeviceEngine& e = engine();
  e.logReply(reply);
  e.showReply(std::string(reply));
  const auto parsed = parseF200Reply(reply);
  // Only the channel asked for: channel 0 or one past the last would land on no row (or the
  // header), and a late reply for another channel must not restart the chain a second time.
  if (!parsed || parsed->channel < 1 || parsed->channel > channels_ || parsed->channel - 1 != awaiting_) return;
  e.publish(awaiting_, parsed->value, parsed->units);
  // Measuring the next row from inside the reply keeps exactly one command outstanding.
  measure(e.nextEnabledRow(awaiting_));
}

void F200::onWatchdog() {
  // Cancels the scheduled begin steps so that they cannot start a second chain.
  engine().cancelScheduled();
  // When a row is awaited, it is marked invalid and measured again. When none is awaited, remote
  // mode is re-sent and measuring starts at the first enabled row. With nothing enabled,
  // measure(-1) just waits.
  const int row = awaiting_ >= 0 ? awaiting_ : engine().nextEnabledRow(-1);
  if (row >= 0 && awaiting_ >= 0) engine().publish(row, kInvalidReading, "");
  if (awaiting_ < 0 && row >= 0) sendCommand("SYSTEM:REMOTE");
  measure(row);
}

void F200::onClose() {
  // Returns the instrument to local control; started_ going false makes later unit choices
  // refused.
  sendCommand("SYSTEM:LOCAL");
  started_ = false;
}

std::string F200::chooseUnits(int index) {
  if (index < 0 || index >= static_cast<int>(f200UnitChoices().size())) return {};
  // Before the run, the message text is returned and the unit is left unchanged.
  if (!started_) return Message(MessageId::RunBeforeChangingUnits);
  units_ = index;
  // Goes out with the measure command already due (outstanding or scheduled), never as a second one.
  pendingUnits_ = "UNIT:TEMP " + f200UnitChoices()[index] + " ";
  return {};
}

const SettingTable<F200>& F200::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<F200>;
  static const SettingTable<F200> table({
      R{.name = kChannels, .kind = K::Choice, .choices = channelChoices(),
        .get = [](const F200& f) { return channelChoices()[f.channels_ == 8 ? 1 : 0]; },
        .set = [](F200& f, const std::string& v) {
          // Any value other than "8 Channel" gives 2 channels.
          f.channels_ = v == channelChoices()[1] ? 8 : 2;
          return true;
        }},
      R{.name = kUnits, .kind = K::Choice, .choices = f200UnitChoices(),
        .get = [](const F200& f) { return choiceAt(f200UnitChoices(), f.units_); },
        .set = [](F200& f, const std::string& v) {
          // Before the window runs, the unit is the one it starts in (the command line chooses it);
          // once running, the choice goes through chooseUnits.
          int u = 0;
          if (!setChoice(u, f200UnitChoices(), v)) return false;
          // While running, the setting succeeds only if chooseUnits accepts the choice. Before the
          // run, the unit is stored and sent by begin.
          if (f.started_) return f.chooseUnits(u).empty();
          f.units_ = u;
          return true;
        }},
  });
  return table;
}

// Settings are described from the static table against this object's current values.
std::vector<SettingDescriptor> F200::settings() const { return settingTable().describe(*this); }

bool F200::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
