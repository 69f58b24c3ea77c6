#pragma once
// How the record writer tells the data viewer that a temperature-data file has grown: the viewer
// registers a listener while it is open, the writer calls ReloadIfShowing after each append.
#include <functional>
#include <string>

namespace vantrel {

using ReloadListener = std::function<void(const std::string& fileName)>;

// Returns an id for removeReloadListener.
int addReloadListener(ReloadListener listener);
void removeReloadListener(int id);

// Tells every listener (the open viewer) that `fileName` was appended to; the viewer reloads when
// it shows that file. Safe to call with no viewer open.
void ReloadIfShowing(const std::string& fileName);

}  // namespace vantrel
