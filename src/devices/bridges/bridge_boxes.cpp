#include "devices/bridges/bridge_boxes.h"

#include <algorithm>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"

namespace vantrel {

namespace {
const std::vector<std::string> kBoxKinds = {"PRT", "Thermocouple"};
const std::vector<std::string> kSlaves = {"None", "Slave"};
}  // namespace

BridgeBoxes::BridgeBoxes(std::vector<std::string> inputs) : choices_(std::move(inputs)) {}

void BridgeBoxes::appendRows(std::vector<BridgeRow>& rows, int channel) const {
  const std::string n = std::to_string(channel);
  const int boxChannels = choices_.input(n) ? choices_.channelCount(n) : 0;
  if (boxChannels == 0) {
    rows.push_back({"CHAN " + n, channel, 0});
    return;
  }
  for (int p = 1; p <= boxChannels; ++p) rows.push_back({"CHAN " + n + "-" + std::to_string(p), channel, p});
}

void BridgeBoxes::startBoxes() const {
  if (!directory_) return;
  for (const auto& in : choices_.inputs())
    if (in.master != kNoBox)
      if (SwitchboxControl* box = directory_->find(in.master)) box->startBox();
}

SwitchboxControl* BridgeBoxes::boxOf(const BridgeRow& row) const {
  const BoxInput* in = choices_.input(std::to_string(row.channel));
  if (!directory_ || !in || in->master == kNoBox) return nullptr;
  return directory_->find(in->master);
}

void BridgeBoxes::prepare(DeviceEngine& engine, const BridgeRow& row, int rowIndex, std::function<void()> read,
                          std::function<void()> skip) const {
  if (row.boxPosition <= 0) {
    read();
    return;
  }
  SwitchboxControl* box = boxOf(row);
  const std::string label = "Box " + std::to_string(row.channel) + "-" + std::to_string(row.boxPosition);
  if (!box || !box->selectChannel(row.boxPosition)) {
    engine.log(label + " cannot switch");
    engine.publish(rowIndex, kInvalidReading, "");
    skip();
    return;
  }
  box->logLine(label + " - " + choices_.input(std::to_string(row.channel))->master);
  engine.after(kSettleMs, std::move(read));
}

bool BridgeBoxes::forget(const std::vector<BridgeRow>& rows, const std::string& caption) {
  bool used = false;
  for (const auto& r : rows) {
    const BoxInput* in = choices_.input(std::to_string(r.channel));
    used = used || (r.boxPosition > 0 && in && in->master == caption);
  }
  const bool chosen = choices_.forget(caption);
  return used || chosen;
}

void BridgeBoxes::relink() {
  if (directory_) choices_.relink(*directory_);
}

void BridgeBoxes::appendSettings(std::vector<SettingDescriptor>& list) const {
  using K = SettingDescriptor::Kind;
  std::vector<std::string> boxes = {kNoBox};
  if (directory_)
    for (auto& c : directory_->captions()) boxes.push_back(c);
  for (const BoxInput& in : choices_.inputs()) {
    const std::string ch = "Channel " + in.letter;
    std::vector<std::string> masters = boxes;
    if (std::find(masters.begin(), masters.end(), in.master) == masters.end()) masters.push_back(in.master);
    list.push_back({ch + " Master Switchbox Port", ch + " port", K::Text, {}, in.port, true});
    list.push_back({ch + " Master Switchbox Kind", ch + " kind", K::Choice, kBoxKinds,
                    in.newKind == BoxKind::PRT ? "PRT" : "Thermocouple", true});
    list.push_back({ch + " Switchbox", ch + " switchbox", K::Choice, masters, in.master, true});
    list.push_back({ch + " Slave Switchbox", ch + " slave", K::Choice, kSlaves, in.slave, in.master != kNoBox});
  }
}

bool BridgeBoxes::setSetting(const std::string& name, const std::string& value, bool& accepted) {
  for (BoxInput& in : choices_.inputs()) {
    const std::string ch = "Channel " + in.letter;
    accepted = true;
    if (name == ch + " Master Switchbox Port") {
      in.port = value;
      return true;
    }
    if (name == ch + " Master Switchbox Kind") {
      // A file may hold an empty choice ("none"): the setting keeps its value.
      if (value.empty()) return true;
      accepted = value == "PRT" || value == "Thermocouple";
      if (accepted) in.newKind = value == "PRT" ? BoxKind::PRT : BoxKind::TC;
      return true;
    }
    if (name == ch + " Switchbox") {
      accepted = choices_.chooseMaster(in.letter, value).empty();
      return true;
    }
    if (name == ch + " Slave Switchbox") {
      if (value.empty()) return true;
      accepted = std::find(kSlaves.begin(), kSlaves.end(), value) != kSlaves.end();
      // A slave hangs off a master box; without one there is none.
      if (accepted) in.slave = in.master == kNoBox ? std::string(kNoBox) : value;
      return true;
    }
  }
  accepted = false;
  return false;
}

}  // namespace vantrel
