#include "cli/headless_gui.h"

#include <iostream>

namespace vantrel::cli {
namespace {

// The toolkit's own notes (a missing runtime folder, font fall-backs) would break the rule of one
// line per failure; its critical messages still go to stderr.
void quietToolkitMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toLocal8Bit().constData() << '\n';
}

}  // namespace

std::unique_ptr<QGuiApplication> headlessGui() {
  if (QCoreApplication::instance()) return nullptr;
  qInstallMessageHandler(quietToolkitMessages);
  static int argc = 3;
  static char name[] = "vantrel-cli", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace vantrel::cli
