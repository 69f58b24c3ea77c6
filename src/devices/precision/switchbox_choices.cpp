/*
 * Keeps one BoxInput per thermometer input letter, holding its master caption, its slave and the
 * port and kind for a new box, with kNoBox meaning none. chooseMaster keeps any two inputs from
 * sharing a master and clears the slave when the master is cleared. addBox places a new box
 * through the directory and then chooses it as master. relink and forget drop masters that the
 * directory no longer finds or that have closed, and report whether anything changed.
 */
#include "devices/precision/switchbox_choices.h"

#include "base/text_tables.h"
#include "devices/precision/switchbox_directory.h"

namespace vantrel {

std::optional<BoxKind> slaveKind(const std::string& slave, BoxKind masterKind) {
  // "Pt100" and "PRT" mean PRT, "Thermocouple" means TC and "Slave" means the master's kind. Any
  // other text gives no kind.
  if (slave == "Pt100" || slave == "PRT") return BoxKind::PRT;
  if (slave == "Thermocouple") return BoxKind::TC;
  if (slave == "Slave") return masterKind;
  return std::nullopt;
}

SwitchboxChoices::SwitchboxChoices(std::vector<std::string> letters) {
  // Inputs keep the order of the letters given, which is the order the page's indexes follow.
  for (auto& l : letters) {
    BoxInput in;
    in.letter = std::move(l);
    inputs_.push_back(std::move(in));
  }
}

BoxInput* SwitchboxChoices::input(const std::string& letter) {
  for (auto& in : inputs_)
    if (in.letter == letter) return &in;
  return nullptr;
}

const BoxInput* SwitchboxChoices::input(const std::string& letter) const {
  // The const lookup reuses the non-const search and hands the result back as const.
  return const_cast<SwitchboxChoices*>(this)->input(letter);
}

std::string SwitchboxChoices::chooseMaster(const std::string& letter, const std::string& caption) {
  BoxInput* in = input(letter);
  if (!in) return "No input " + letter + ".";
  const std::string chosen = caption.empty() ? std::string(kNoBox) : caption;
  // The duplicate check skips kNoBox, so any number of inputs may have no master. Choosing the
  // input's own current master again passes, since it is skipped.
  if (chosen != kNoBox)
    for (const auto& other : inputs_)
      if (&other != in && other.master == chosen) return Message(MessageId::SwitchboxMayBeInUse);
  in->master = chosen;
  if (chosen == kNoBox) in->slave = kNoBox;
  return {};
}

bool SwitchboxChoices::addBox(const std::string& letter, SwitchboxDirectory& directory, std::string& message) {
  message.clear();
  BoxInput* in = input(letter);
  if (!in) {
    message = "No input " + letter + ".";
    return false;
  }
  if (in->port.empty()) {
    message = "Choose the serial port of the switchbox first.";
    return false;
  }
  // place may write its refusal into message. An empty caption returns with that message left as
  // place set it.
  const std::string caption = directory.place(in->port, in->newKind, message);
  if (caption.empty()) return false;
  // A new box cannot be in use; chooseMaster still checks.
  message = chooseMaster(letter, caption);
  return message.empty();
}

bool SwitchboxChoices::relink(const SwitchboxDirectory& directory) {
  bool changed = false;
  for (auto& in : inputs_) {
    // Inputs without a master, or whose master the directory still finds, are left alone.
    if (in.master == kNoBox || directory.find(in.master)) continue;
    in.master = kNoBox;
    in.slave = kNoBox;
    changed = true;
  }
  return changed;
}

bool SwitchboxChoices::forget(const std::string& caption) {
  bool changed = false;
  for (auto& in : inputs_) {
    if (in.master != caption) continue;
    in.master = kNoBox;
    in.slave = kNoBox;
    changed = true;
  }
  return changed;
}

int SwitchboxChoices::channelCount(const std::string& letter) const {
  const BoxInput* in = input(letter);
  if (!in || in->master == kNoBox) return 0;
  // The count follows the choices, not the box: 0 with no master, 8 with a master alone and 16
  // with a slave as well.
  return in->slave == kNoBox ? 8 : 16;
}

}  // namespace vantrel
