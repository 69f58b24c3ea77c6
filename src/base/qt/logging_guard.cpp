#include "base/qt/logging_guard.h"

namespace vantrel {
namespace {

LoggingGuard& installed() {
  static LoggingGuard guard;
  return guard;
}

}  // namespace

void setLoggingGuard(LoggingGuard guard) { installed() = std::move(guard); }

bool mayChangeDevices(QWidget* parent) {
  // A copy, so that a guard that removes itself (its window closing) is not destroyed mid-call.
  const LoggingGuard guard = installed();
  return !guard || guard(parent);
}

}  // namespace vantrel
