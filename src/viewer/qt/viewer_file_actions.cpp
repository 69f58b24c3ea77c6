/*
 * One process-wide list of caption and action pairs, reached only through commands(). Registering
 * replaces an entry by caption or appends a new one, the listing returns the list itself, and
 * clearing empties it.
 */
#include "viewer/qt/viewer_file_actions.h"

#include <algorithm>

namespace vantrel {

namespace {

std::vector<ViewerFileCommand>& commands() {
  // Being a local static, the list is built on first use, so registration from any other static
  // initialiser finds it ready.
  static std::vector<ViewerFileCommand> list;
  return list;
}

}  // namespace

void registerViewerFileCommand(const QString& caption, ViewerFileAction run) {
  auto& list = commands();
  // Captions match only when exactly equal, so "Results" and "Results..." are two commands. A
  // replaced command keeps its place in the order.
  const auto same = std::find_if(list.begin(), list.end(), [&](const ViewerFileCommand& c) { return c.caption == caption; });
  if (same != list.end())
    same->run = std::move(run);
  else
    list.push_back({caption, std::move(run)});
}

const std::vector<ViewerFileCommand>& viewerFileCommands() { return commands(); }

void clearViewerFileCommands() { commands().clear(); }

}  // namespace vantrel
