#pragma once
// Lets a whole program's windows run for a while from a tool's main(): its timers, its serial
// ports and its layout passes, as the event loop would.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace vantrel {

inline void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

// Settles until `done` holds or `boundMs` has passed; whether it holds.
inline bool settleUntil(const std::function<bool()>& done, int boundMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < boundMs) settle(50);
  return done();
}

}  // namespace vantrel
