/*
 * Keeps a hand-registered list of caption and box pairs in insertion order, answers lookups by
 * caption, and hands placement to an optional placer; removing a box tells each registered user so
 * their choices can drop it.
 */
#include "devices/precision/switchbox_directory.h"

#include <algorithm>

namespace vantrel {

void SwitchboxList::add(const std::string& caption, SwitchboxControl* box) {
  // Removing first keeps captions unique, so re-adding a caption moves it to the end and tells
  // users it was removed.
  remove(caption);
  boxes_.emplace_back(caption, box);
}

void SwitchboxList::remove(const std::string& caption) {
  auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const auto& b) { return b.first == caption; });
  if (it == boxes_.end()) return;
  boxes_.erase(it);
  for (SwitchboxUser* user : users_) user->switchboxRemoved(caption);
}

std::vector<std::string> SwitchboxList::captions() const {
  std::vector<std::string> out;
  for (const auto& b : boxes_) out.push_back(b.first);
  return out;
}

SwitchboxControl* SwitchboxList::find(const std::string& caption) const {
  for (const auto& b : boxes_)
    if (b.first == caption) return b.second;
  return nullptr;
}

std::string SwitchboxList::place(const std::string& port, BoxKind kind, std::string& refusal) {
  // Without a placer every placement is refused with a text still to be shown.
  if (!placer_) {
    refusal = "Switchboxes cannot be added here.";
    return {};
  }
  return placer_(port, kind, refusal);
}

}  // namespace vantrel
