/*
 * Measures an RT-31's planned rows one at a time through a paced queue of commands and actions.
 * begin sends the start sequence, then measures the first enabled row. queueMeasure records which
 * row the next reply belongs to; onReply publishes that reply and calls measureRow for the next
 * enabled row, and onWatchdog moves on without a reading. attached must run before begin, since it
 * creates sender_, which every command goes through.
 */
#include "devices/readouts/rt31.h"

#include <algorithm>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/readouts/readout_info.h"
#include "devices/precision/precision_rows.h"
#include "devices/readouts/precision_text.h"

namespace vantrel {

namespace {

// sensor_ indexes this list, and its text follows "SE " in the start sequence; index 0, "PRT", is
// the default.
const char* const kSensors[] = {"PRT", "B", "C", "D", "E", "J", "K", "N", "R", "S", "T"};
struct Rt31Unit {
  const char* choice;
  const char* command;
  const char* text;
};
// choice is the settings-page text, command is sent to select the unit, and text fills the units
// column; unit_ holds one index into this list per input.
const Rt31Unit kUnits[] = {{"C", "UN C", "C"}, {"F", "UN F", "F"}, {"K", "UN K", "K"},
                           {"Ohms", "UN OH", "Ohms"}, {"mV", "UN mV", "mV"}};
const char* const kInputs[] = {"IN A", "IN B"};
const char* const kUnitSettings[] = {"Input A Units", "Input B Units"};

// The position of the entry a choice names; the table has checked that one does.
template <class Entry, std::size_t N, class Match>
int indexOf(const Entry (&list)[N], Match match) {
  // Returns N when nothing matches. Example: a Sensor value of "K" gives 6.
  return static_cast<int>(std::find_if(std::begin(list), std::end(list), match) - std::begin(list));
}

InstrumentInfo rt31Info() {
  return precisionReadoutInfo("Brenlow RT-31", RT31::kReplyTimeoutMs, '\r', std::string("\0", 1));
}

}  // namespace

std::string parseRt31Reading(std::string_view reply) {
  // The LF of the previous reply's CR LF begins this one.
  while (!reply.empty() && (reply.front() == '\n' || reply.front() == ' ')) reply.remove_prefix(1);
  // Example: "\n 23.45" is trimmed to "23.45" before being passed on.
  return parsePlainValue(withoutLineEnd(reply));
}

RT31::RT31() : Instrument(rt31Info()) {}

void RT31::attached() {
  sender_.emplace(engine(), kByteGapMs);
  rebuildRows();
}

void RT31::rebuildRows() {
  RowOptions o;
  o.boxChannelsA = choices_.channelCount("A");
  o.boxChannelsB = choices_.channelCount("B");
  plans_ = planRows(o);
  std::vector<std::string> names;
  for (const auto& p : plans_) names.push_back(p.name);
  DeviceEngine& e = engine();
  e.setRows({});  // a reading of the old list must not show under a new name
  e.setRows(names);
  // Every planned row starts enabled, and no row is active until begin makes row 0 active.
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), true);
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

void RT31::command(const std::string& text, int gapMs) {
  sender_->queueAction([this, text] {
    // Queued as an action, so the log line is written when the command's turn comes, with the
    // active channel counted from 1.
    engine().log(text + "   " + std::to_string(engine().activeChannel() + 1));
  });
  sender_->queue(text + "\r", gapMs);
}

void RT31::begin() {
  awaiting_ = false;
  measuredRow_ = -1;
  rebuildRows();
  engine().setActiveChannel(0);
  sender_->restart();
  command("HR", kCommandGapMs);
  command(kInputs[0], kCommandGapMs);
  command(kUnits[unit_[0]].command, kCommandGapMs);
  command(std::string("SE ") + kSensors[sensor_], kSensorSettleMs);
  // Runs after the sensor pause. Both directions are purged so that no answer to the start
  // commands counts as a reading. A first row on input A skips reselecting, since "IN A" and A's
  // unit were just sent; a first row on input B gets "IN B" and its unit first.
  sender_->queueAction([this] {
    engine().port().purgeTransmit();
    engine().purgeInput();
    const int first = engine().nextEnabledRow(-1);
    if (first >= 0) measureRow(first, inputIndex(first) == 0);
  });
}

// The purge and row mark run in queue order just before the "MEASURE" bytes, and awaiting_ is set
// only through the callback given with those bytes.
void RT31::queueMeasure(int row) {
  sender_->queueAction([this, row] {
    // Only the reply to this "MEASURE" is the row's reading.
    engine().purgeInput();
    measuredRow_ = row;
  });
  sender_->queueAction([this] { engine().log("MEASURE   " + std::to_string(engine().activeChannel() + 1)); });
  sender_->queue("MEASURE\r", 0, [this] { awaiting_ = true; });
}

void RT31::measureRow(int row, bool inputSelected) {
  DeviceEngine& e = engine();
  if (row < 0 || row >= static_cast<int>(plans_.size())) return;
  e.setActiveChannel(row);
  sender_->restart();
  const RowPlan& plan = plans_[static_cast<std::size_t>(row)];
  // Only rows with a positive box position go through a switchbox; the others read their input
  // directly.
  if (plan.boxPosition > 0) {
    const BoxInput* in = choices_.input(plan.input);
    SwitchboxControl* box = directory_ && in && in->master != kNoBox ? directory_->find(in->master) : nullptr;
    // A box that is gone or cannot switch must not let the input's present sensor pass for
    // this row's.
    if (!box || !box->selectChannel(plan.boxPosition)) {
      e.log("Box " + plan.input + std::to_string(plan.boxPosition) + " cannot switch");
      e.publish(row, kInvalidReading, "");
      // Example: with only rows 2 and 5 enabled and both on dead boxes, row 5 finds row 2, which
      // is not after it, so the retry waits kBoxSettleMs; row 2 finds row 5 and goes on at once.
      const int next = e.nextEnabledRow(row);
      // Every enabled row on a dead box: try again after a pause instead of spinning.
      if (next >= 0) e.after(next <= row ? kBoxSettleMs : 0, [this, next] { measureRow(next); });
      return;
    }
    box->logLine("Box " + plan.input + std::to_string(plan.boxPosition) + " - " + in->master);
    sender_->queueAction([] {}, kBoxSettleMs);
  }
  const int input = inputIndex(row);
  // Only the first row after begin passes true, so every other row resends its input and unit even
  // when the previous row used the same ones.
  if (!inputSelected) {
    command(kInputs[input], kCommandGapMs);
    command(kUnits[unit_[input]].command, kCommandGapMs);
  }
  queueMeasure(row);
}

void RT31::relinkSwitchboxes() {
  if (directory_) choices_.relink(*directory_);
  // Rows are rebuilt only while the port is closed: rebuilding sets the active channel to -1 and
  // replaces the row list that an open scan is still using.
  if (!engine().portOpen()) rebuildRows();
  engine().notifyRowsChanged();
}

void RT31::switchboxRemoved(const std::string& caption) {
  DeviceEngine& e = engine();
  // Enabled rows on the removed box are marked "-1000" before the box is forgotten; when no row
  // used the box and it was not chosen, nothing else changes.
  const std::vector<std::size_t> rows = rowsOnBox(plans_, choices_, caption);
  for (std::size_t r : rows)
    if (e.enabledFlags()[r]) e.publish(static_cast<int>(r), kInvalidReading, "");
  const bool chosen = choices_.forget(caption);
  if (rows.empty() && !chosen) return;
  // Whatever was queued for the box's rows (a settling pause, paced bytes) must not run on.
  e.cancelScheduled();
  awaiting_ = false;
  if (e.portOpen()) e.start();
  else rebuildRows();
}

void RT31::onReply(std::string_view reply) {
  // Replies with no "MEASURE" pending, such as answers to "HR", "IN A" or "UN C", are dropped.
  if (!awaiting_ || measuredRow_ < 0 || measuredRow_ >= static_cast<int>(plans_.size())) return;
  awaiting_ = false;
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  e.publish(measuredRow_, parseRt31Reading(reply), kUnits[unit_[inputIndex(measuredRow_)]].text);
  const int next = e.nextEnabledRow(measuredRow_);
  if (next >= 0) measureRow(next);
}

void RT31::onWatchdog() {
  engine().cancelScheduled();
  awaiting_ = false;
  const int next = engine().nextEnabledRow(engine().activeChannel());
  if (next >= 0) measureRow(next);
}

void RT31::onClose() {
  awaiting_ = false;
  engine().log("LOCAL");
  // The port closes right after: the bytes cannot wait for pacing.
  engine().send("LOCAL\r");
}

const SettingTable<RT31>& RT31::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<RT31>;
  // Built once on first use: "Sensor", then "Input A Units" and "Input B Units", the names the
  // catalogue side lists use.
  static const SettingTable<RT31> table([] {
    std::vector<std::string> units;
    for (const auto& u : kUnits) units.push_back(u.choice);
    std::vector<R> rows = {R{.name = "Sensor",
                             .kind = K::Choice,
                             .choices = std::vector<std::string>(std::begin(kSensors), std::end(kSensors)),
                             .get = [](const RT31& t) { return std::string(kSensors[t.sensor_]); },
                             .set = [](RT31& t, const std::string& v) {
                               // Always returns true, relying on the table to pass only listed
                               // choices.
                               t.sensor_ = indexOf(kSensors, [&](const char* s) { return v == s; });
                               return true;
                             }}};
    for (int input = 0; input < 2; ++input)
      rows.push_back(R{.name = kUnitSettings[input],
                       .kind = K::Choice,
                       .choices = units,
                       .get = [input](const RT31& t) { return std::string(kUnits[t.unit_[input]].choice); },
                       .set = [input](RT31& t, const std::string& v) {
                         t.unit_[input] = indexOf(kUnits, [&](const Rt31Unit& u) { return v == u.choice; });
                         return true;
                       }});
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> RT31::settings() const { return settingTable().describe(*this); }

bool RT31::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
