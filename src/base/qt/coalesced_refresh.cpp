#include "base/qt/coalesced_refresh.h"

#include <QEvent>
#include <QWidget>

namespace vantrel {

CoalescedRefresh::CoalescedRefresh(QWidget* view, std::function<void()> refresh, int intervalMs,
                                   WhenHidden whenHidden)
    : QObject(view), view_(view), refresh_(std::move(refresh)), intervalMs_(intervalMs), whenHidden_(whenHidden) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { runIfSeen(); });
  if (view_) view_->installEventFilter(this);
}

void CoalescedRefresh::request() {
  stale_ = true;
  if (timer_.isActive()) return;
  const qint64 waited = sinceLast_.isValid() ? sinceLast_.elapsed() : intervalMs_;
  if (waited >= intervalMs_) {
    runIfSeen();
    return;
  }
  timer_.start(static_cast<int>(intervalMs_ - waited));
}

void CoalescedRefresh::flush() {
  if (stale_) run();
}

void CoalescedRefresh::cancel() {
  stale_ = false;
  timer_.stop();
}

// A view whose window is on screen but which is not itself visible sits on a hidden page. A
// window that was never shown (a window built by a test, or not yet placed) is refreshed as usual.
bool CoalescedRefresh::hiddenFromUser() const {
  return whenHidden_ == WhenHidden::Wait && view_ && view_->window()->isVisible() && !view_->isVisible();
}

void CoalescedRefresh::runIfSeen() {
  if (!stale_ || !view_) return;
  if (hiddenFromUser()) return;  // the Show event brings it up to date
  run();
}

void CoalescedRefresh::run() {
  timer_.stop();
  stale_ = false;
  sinceLast_.restart();
  ++runs_;
  if (refresh_) refresh_();
}

bool CoalescedRefresh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::Show && stale_) QTimer::singleShot(0, this, [this] { runIfSeen(); });
  return QObject::eventFilter(watched, event);
}

}  // namespace vantrel
