#pragma once
// One QApplication for the whole test binary (offscreen unless a platform is chosen).
#include <QApplication>
#include <QCoreApplication>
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

// Runs the deletions that closed windows have queued.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace vantrel::testing_support
