/*
 * Connects a bridge's inputs to switchboxes. appendRows expands an input that carries a box into
 * one row per box channel, prepare switches the box before such a row is read, and a table shared
 * by all instances exposes each input's port, kind, master caption and slave. Boxes are looked up
 * by caption in the directory at each use, so a missing directory or an unknown caption finds no
 * box. startBoxes opens the chosen boxes, forget drops a caption when its window goes, and relink
 * resolves the choices against the directory again.
 */
#include "devices/bridges/bridge_boxes.h"

#include <algorithm>

#include "devices/bridges/setting_values.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"

namespace vantrel {

namespace {
const std::vector<std::string> kBoxKinds = {"PRT", "Thermocouple"};
const std::vector<std::string> kSlaves = {"None", "Slave"};
}  // namespace

BridgeBoxes::BridgeBoxes(std::vector<std::string> inputs) : choices_(std::move(inputs)) {}

void BridgeBoxes::appendRows(std::vector<BridgeRow>& rows, int channel) const {
  const std::string n = std::to_string(channel);
  // An input absent from the choices, or one with zero box channels, gives a single plain row with
  // box position 0. Input 1 with 8 box channels gives "CHAN 1-1" to "CHAN 1-8", each measured on
  // channel 1 with positions 1 to 8.
  const int boxChannels = choices_.input(n) ? choices_.channelCount(n) : 0;
  if (boxChannels == 0) {
    rows.push_back({"CHAN " + n, channel, 0});
    return;
  }
  for (int p = 1; p <= boxChannels; ++p) rows.push_back({"CHAN " + n + "-" + std::to_string(p), channel, p});
}

void BridgeBoxes::startBoxes() const {
  // Without a directory no box can be found, so nothing is started.
  if (!directory_) return;
  for (const auto& in : choices_.inputs())
    if (in.master != kNoBox)
      if (SwitchboxControl* box = directory_->find(in.master)) box->startBox();
}

SwitchboxControl* BridgeBoxes::boxOf(const BridgeRow& row) const {
  const BoxInput* in = choices_.input(std::to_string(row.channel));
  // Null when there is no directory, the channel has no input entry, or no master is chosen.
  if (!directory_ || !in || in->master == kNoBox) return nullptr;
  return directory_->find(in->master);
}

void BridgeBoxes::prepare(DeviceEngine& engine, const BridgeRow& row, int rowIndex, std::function<void()> read,
                          std::function<void()> skip) const {
  // Position 0 is a plain channel row: it is read at once, with no switching and no settling.
  if (row.boxPosition <= 0) {
    read();
    return;
  }
  SwitchboxControl* box = boxOf(row);
  const std::string label = "Box " + std::to_string(row.channel) + "-" + std::to_string(row.boxPosition);
  // The row is published as invalid and skipped, so that the sensor still connected is not
  // recorded as this row's.
  if (!box || !box->selectChannel(row.boxPosition)) {
    engine.log(label + " cannot switch");
    engine.publish(rowIndex, kInvalidReading, "");
    skip();
    return;
  }
  // The input lookup cannot be null here, because boxOf found the box through that same input.
  box->logLine(label + " - " + choices_.input(std::to_string(row.channel))->master);
  // `read` runs only after kSettleMs (1000 ms), scheduled by the engine rather than waited for
  // here.
  engine.after(kSettleMs, std::move(read));
}

bool BridgeBoxes::forget(const std::vector<BridgeRow>& rows, const std::string& caption) {
  bool used = false;
  for (const auto& r : rows) {
    const BoxInput* in = choices_.input(std::to_string(r.channel));
    // `used` is true when any box row sits on an input whose master is this caption; it is
    // computed from the rows before choices_.forget runs.
    used = used || (r.boxPosition > 0 && in && in->master == caption);
  }
  // Called on its own line rather than in a short-circuit, so the caption is always dropped even
  // when a row already used it.
  const bool chosen = choices_.forget(caption);
  return used || chosen;
}

void BridgeBoxes::relink() {
  if (directory_) choices_.relink(*directory_);
}

const SettingTable<BridgeBoxes>& BridgeBoxes::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<BridgeBoxes>;
  // Built once, on the first call, and shared by every instance; the lambdas receive the
  // BridgeBoxes to act on instead of capturing one.
  static const SettingTable<BridgeBoxes> table([] {
    std::vector<R> rows;
    // The bridges carry boxes on channel 1 (Olvex-SB) or channels 1 and 2 (Dravik-SB); an input
    // the bridge does not have is neither listed nor set.
    for (const std::string letter : {"1", "2"}) {
      const std::string ch = "Channel " + letter;
      // The input letter is captured by value. The get and set lambdas below dereference the input
      // without a null check, while `listed` reports whether the input exists.
      auto in = [letter](const BridgeBoxes& b) { return b.choices_.input(letter); };
      auto inputOf = [letter](BridgeBoxes& b) { return b.choices_.input(letter); };
      auto listed = [in](const BridgeBoxes& b) { return in(b) != nullptr; };
      rows.push_back(R{.name = ch + " Master Switchbox Port", .kind = K::Text,
                       .get = [in](const BridgeBoxes& b) { return in(b)->port; },
                       .set = [inputOf](BridgeBoxes& b, const std::string& v) {
                         inputOf(b)->port = v;
                         return true;
                       },
                       .label = ch + " port", .listed = listed});
      rows.push_back(R{.name = ch + " Master Switchbox Kind", .kind = K::Choice, .choices = kBoxKinds,
                       .get = [in](const BridgeBoxes& b) {
                         // Any kind other than PRT reads back as "Thermocouple".
                         return std::string(in(b)->newKind == BoxKind::PRT ? "PRT" : "Thermocouple");
                       },
                       .set = keepingEmpty<BridgeBoxes>(kBoxKinds,
                                                        [inputOf](BridgeBoxes& b, const std::string& v) {
                                                          // Any value other than "PRT" stores the thermocouple
                                                          // kind.
                                                          inputOf(b)->newKind = v == "PRT" ? BoxKind::PRT : BoxKind::TC;
                                                        }),
                       .label = ch + " kind", .listed = listed, .openChoice = true});
      // Any caption is taken: a box saved in an interface file may not be placed yet, and the
      // re-link after loading clears a caption that names no box.
      rows.push_back(R{.name = ch + " Switchbox", .kind = K::Choice,
                       .get = [in](const BridgeBoxes& b) { return in(b)->master; },
                       .set = [letter](BridgeBoxes& b, const std::string& v) {
                         // The setting is accepted only when chooseMaster returns an empty
                         // message.
                         return b.choices_.chooseMaster(letter, v).empty();
                       },
                       .label = ch + " switchbox", .listed = listed,
                       .choicesOf = [in](const BridgeBoxes& b) {
                         // The list starts with kNoBox, followed by the directory's captions. The
                         // current master is appended when it is not among them, so a caption
                         // loaded before its box exists stays selectable.
                         std::vector<std::string> masters = {kNoBox};
                         if (b.directory_)
                           for (auto& c : b.directory_->captions()) masters.push_back(c);
                         const std::string& master = in(b)->master;
                         if (std::find(masters.begin(), masters.end(), master) == masters.end())
                           masters.push_back(master);
                         return masters;
                       },
                       .openChoice = true});
      rows.push_back(R{.name = ch + " Slave Switchbox", .kind = K::Choice, .choices = kSlaves,
                       .get = [in](const BridgeBoxes& b) { return in(b)->slave; },
                       // A slave hangs off a master box; without one there is none.
                       .set = keepingEmpty<BridgeBoxes>(kSlaves,
                                                        [inputOf](BridgeBoxes& b, const std::string& v) {
                                                          BoxInput* i = inputOf(b);
                                                          // With no master chosen, the slave is forced to
                                                          // kNoBox whatever value was given.
                                                          i->slave = i->master == kNoBox ? std::string(kNoBox) : v;
                                                        }),
                       .label = ch + " slave",
                       .enabled = [in](const BridgeBoxes& b) { return in(b)->master != kNoBox; },
                       .listed = listed, .openChoice = true});
    }
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> BridgeBoxes::settings() const { return settingTable().describe(*this); }

bool BridgeBoxes::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
