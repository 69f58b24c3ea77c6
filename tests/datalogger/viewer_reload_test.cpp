/*
 * Tests the reload listener registry: ReloadIfShowing passes the file name to every registered
 * callback in the order they were added, and removing a callback by the id it was given stops
 * further calls to it.
 */
#include "datalogger/viewer_reload.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

TEST(ViewerReload, EveryListenerHearsUntilRemoved) {
  std::vector<std::string> heard;
  ReloadIfShowing("nobody listens.ctd");  // no viewer open: nothing happens
  const int a = addReloadListener([&](const std::string& f) { heard.push_back("a " + f); });
  const int b = addReloadListener([&](const std::string& f) { heard.push_back("b " + f); });
  ReloadIfShowing("x.ctd");
  removeReloadListener(a);
  ReloadIfShowing("y.ctd");
  removeReloadListener(b);
  ReloadIfShowing("z.ctd");
  EXPECT_EQ(heard, (std::vector<std::string>{"a x.ctd", "b x.ctd", "b y.ctd"}));
}

TEST(ViewerReload, ListenerMayRemoveItselfWhileCalled) {
  int calls = 0;
  int id = 0;
  id = addReloadListener([&](const std::string&) {
    ++calls;
    // A callback may remove itself while it is being called; the second reload then reaches no
    // one, so calls stays at 1.
    removeReloadListener(id);
  });
  ReloadIfShowing("a.ctd");
  ReloadIfShowing("a.ctd");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vantrel
