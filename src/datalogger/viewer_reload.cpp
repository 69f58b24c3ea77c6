#include "datalogger/viewer_reload.h"

#include <map>

namespace vantrel {

namespace {

struct Listeners {
  std::map<int, ReloadListener> byId;
  int nextId = 1;
};

Listeners& listeners() {
  static Listeners all;
  return all;
}

}  // namespace

int addReloadListener(ReloadListener listener) {
  auto& all = listeners();
  const int id = all.nextId++;
  all.byId.emplace(id, std::move(listener));
  return id;
}

void removeReloadListener(int id) { listeners().byId.erase(id); }

void ReloadIfShowing(const std::string& fileName) {
  // A listener may remove itself (a viewer closing during the reload), so call a copy.
  const auto current = listeners().byId;
  for (const auto& [id, listener] : current)
    if (listener) listener(fileName);
}

}  // namespace vantrel
