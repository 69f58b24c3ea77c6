#pragma once
// One QApplication for the whole test binary (offscreen unless a platform is chosen).
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdlib>

namespace vantrel::testing_support {

inline QApplication& qtTestApp() {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "vantrel-tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing the application down among the exit-time destructors of the
  // toolkit's own globals crashes.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Serves events until `done` holds or a generous bound passes; returns whether it holds.
template <class Condition>
bool serveEventsUntil(Condition done, int boundMs = 3000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < boundMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Runs the deletions that closed windows have queued.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace vantrel::testing_support
