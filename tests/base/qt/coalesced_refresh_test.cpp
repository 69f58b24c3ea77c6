// Coalesced refreshes: a burst of readings costs one repaint per interval, a view on a hidden page
// costs nothing until it is shown, and an isolated reading still shows at once.
#include "base/qt/coalesced_refresh.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTabWidget>
#include <QWidget>

#include "support/qt_test_app.h"

namespace vantrel {
namespace {

using testing_support::qtTestApp;
using testing_support::serveEventsUntil;


// Serves events for a fixed wall-clock span, waiting at most 5 ms per call so that timers falling
// due inside the span do fire. Tests use it to show that nothing more happens, where
// serveEventsUntil would need a condition to wait for.
void serveEventsFor(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A shown window with two pages; the view sits on the second page.
struct TwoPages {
  TwoPages() {
    tabs.addTab(new QWidget, "first");
    view = new QWidget;
    tabs.addTab(view, "second");
    tabs.show();
  }
  // Members are initialised in declaration order, so this comma expression creates the application
  // before the QTabWidget below is constructed.
  bool appMade = (qtTestApp(), true);  // before any widget
  QTabWidget tabs;
  QWidget* view = nullptr;
  int refreshes = 0;
};

// With its page current, the first request runs at once. The next 100 fall inside the 50 ms
// interval, so they only leave a refresh pending, which runs once when the interval ends (2 in
// all). A further 120 ms with no requests must add nothing.
TEST(CoalescedRefresh, AnIsolatedRequestRunsAtOnceAndABurstRunsOnceMoreAtTheIntervalsEnd) {
  TwoPages w;
  w.tabs.setCurrentIndex(1);
  CoalescedRefresh refresh(w.view, [&] { ++w.refreshes; }, 50);

  refresh.request();
  EXPECT_EQ(w.refreshes, 1);
  for (int i = 0; i < 100; ++i) refresh.request();
  EXPECT_EQ(w.refreshes, 1);
  EXPECT_TRUE(refresh.pending());
  ASSERT_TRUE(serveEventsUntil([&] { return !refresh.pending(); }));
  EXPECT_EQ(w.refreshes, 2);
  serveEventsFor(120);
  EXPECT_EQ(w.refreshes, 2) << "nothing new was asked for";
}

// Page 0 is current, so the view is hidden. Ten requests and 100 ms of events (five 20 ms
// intervals) run nothing. Showing page 1 runs the pending work exactly once.
TEST(CoalescedRefresh, AViewOnAHiddenPageWaitsUntilItsPageIsShown) {
  TwoPages w;
  w.tabs.setCurrentIndex(0);
  CoalescedRefresh refresh(w.view, [&] { ++w.refreshes; }, 20);

  for (int i = 0; i < 10; ++i) refresh.request();
  serveEventsFor(100);
  EXPECT_EQ(w.refreshes, 0);
  EXPECT_TRUE(refresh.pending());

  w.tabs.setCurrentIndex(1);
  ASSERT_TRUE(serveEventsUntil([&] { return w.refreshes > 0; }));
  EXPECT_EQ(w.refreshes, 1);
  EXPECT_FALSE(refresh.pending());
}

TEST(CoalescedRefresh, WorkThatMustGoOnRunsWhileHiddenAndFlushAndCancelSettleAPendingRefresh) {
  TwoPages w;
  w.tabs.setCurrentIndex(0);
  int rebuilds = 0;
  // WhenHidden::Run makes the first request run at once although the page is hidden. The second
  // falls inside the 1000 ms interval and only pends until flush runs it. A flush with nothing
  // pending does nothing.
  CoalescedRefresh rebuild(w.view, [&] { ++rebuilds; }, 1000, CoalescedRefresh::WhenHidden::Run);
  rebuild.request();
  EXPECT_EQ(rebuilds, 1) << "hidden, but it must run";
  rebuild.request();
  EXPECT_TRUE(rebuild.pending());
  rebuild.flush();
  EXPECT_EQ(rebuilds, 2);
  EXPECT_FALSE(rebuild.pending());
  rebuild.flush();
  EXPECT_EQ(rebuilds, 2) << "nothing pending";

  // In the default mode a request on the hidden page only pends. After cancel, showing the page
  // and waiting four intervals still runs nothing.
  CoalescedRefresh repaint(w.view, [&] { ++w.refreshes; }, 20);
  repaint.request();
  repaint.cancel();
  w.tabs.setCurrentIndex(1);
  serveEventsFor(80);
  EXPECT_EQ(w.refreshes, 0) << "a cancelled refresh stays cancelled";
}

// The window is never shown, yet the first request still runs at once: it is not held back the way
// a view on a hidden tab page is.
TEST(CoalescedRefresh, AWindowThatWasNeverShownIsRefreshedAsUsual) {
  qtTestApp();
  QWidget window;
  auto* view = new QWidget(&window);
  int refreshes = 0;
  CoalescedRefresh refresh(view, [&] { ++refreshes; }, 20);
  refresh.request();
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace vantrel
