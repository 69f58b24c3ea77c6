// Brenlow Vantrel: start-up.
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/app_state.h"
#include "base/locale_formats.h"
#include "app/main/program_modules.h"
#include "app/main/ending_signals.h"
#include "app/main/unattended_start.h"
#include "base/program_folder.h"
#include "app/qt/help_window.h"
#include "app/qt/main_form.h"
#include "devices/framework/date_time.h"
#include "interface/qt/interface_window.h"
#include "link/service_mode_setting.h"
#include "viewer/qt/viewer_form.h"

namespace {

bool hasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Without a display the toolkit would abort with a message about platform plugins that says
// nothing to a technician; say plainly what is missing instead.
bool displayAvailable() {
  return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY") || hasEnv("QT_QPA_PLATFORM");
}

// A display that is named but cannot be reached makes the toolkit give up inside the application
// object's constructor with a fatal message about platform plugins. While that constructor runs,
// turn such a failure into one plain line and a non-zero exit; the toolkit's own chatter about it
// is dropped.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr, "vantrel: cannot open a window on display \"%s\"; check that the desktop session is running.\n",
               display ? display : "");
  std::_Exit(2);
}

// Times and dates in grids and files follow the user's locale.
void takeUserFormats() {
  const QLocale locale;
  vantrel::UserFormats& formats = vantrel::userFormats();
  const QString point = locale.decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x80) formats.decimalSeparator = point.at(0).toLatin1();
  formats.longTimeFormat = vantrel::PatternFromToolkitFormat(locale.timeFormat(QLocale::LongFormat).toStdString());
  formats.shortDateFormat = vantrel::PatternFromToolkitFormat(locale.dateFormat(QLocale::ShortFormat).toStdString());
}

constexpr const char* kUsage = "usage: vantrel [--start-devices] [--log BASE] | --help | --version\n";

// --help and --version answer on the terminal: they need no display and no window system.
bool answeredOnTerminal(int argc, char** argv, int& code) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      std::printf(
          "Brenlow Vantrel: serial thermometers and sources, the datalogger and calibration tests.\n"
          "  --start-devices  press \"Start\" in every device and webcam window of the default interface\n"
          "  --log BASE       then log in \"Immediate\" mode to BASE.txt, answering the usual questions Yes\n"
          "  --help           this text\n"
          "  --version        the program's version\n"
          "The command-line tool vantrel-cli reads instruments and runs tests without windows.\n");
      code = 0;
      return true;
    }
    if (a == "--version") {
      std::printf("vantrel %s\n", VANTREL_VERSION);
      code = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (int code = 0; answeredOnTerminal(argc, argv, code)) return code;
  vantrel::reportEndingSignals();
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "vantrel: no display found (DISPLAY and WAYLAND_DISPLAY are not set); start it from a desktop "
                 "session, or set QT_QPA_PLATFORM.\n");
    return 2;
  }
  const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(previous);
  vantrel::setProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  takeUserFormats();
  std::string serviceModeError;
  vantrel::appState().CalibrationServiceMode = vantrel::CalibrationServiceModeSetting(&serviceModeError);
  if (!serviceModeError.empty())
    std::fprintf(stderr, "vantrel: %s; calibration-service mode stays off\n", serviceModeError.c_str());
  vantrel::UnattendedStart unattended;
  QString argumentError;
  if (!vantrel::parseUnattendedStart(QCoreApplication::arguments(), unattended, argumentError)) {
    std::fprintf(stderr, "vantrel: %s\n%s", argumentError.toLocal8Bit().constData(), kUsage);
    return 2;
  }

  vantrel::answerUnattended(unattended);
  vantrel::TMainForm mainForm;

  // Child windows of the other modules, registered before the start-up timer fires. The instrument
  // windows must be known before the palette is built or an interface is loaded.
  vantrel::registerProgramModules();
  mainForm.setDeviceSelectorFactory(
      [](vantrel::MainFormHost& form) -> QWidget* { return new vantrel::TInterfaceWindow(form); });
  vantrel::installDataloggerFactory(mainForm, unattended);
  mainForm.setViewerFactory(vantrel::createViewerForm);
  mainForm.setHelpFactory(vantrel::createHelpWindow);

  mainForm.show();
  vantrel::scheduleUnattendedStart(mainForm, unattended);
  return app.exec();
}
