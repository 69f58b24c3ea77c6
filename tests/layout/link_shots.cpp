// vantrel-link-shots server|client PROGRAM_FOLDER OUT_DIR LINK WIDTHxHEIGHT...: one copy of the
// program in calibration-service mode ("servicemode.txt" of PROGRAM_FOLDER), its link window
// shown as a user would, on the link LINK:
//   server - the default interface's instruments started, the first serving window's "I am the
//            server" box ticked and "Server" pressed: the transmitter serves its readings;
//   client - "Client" pressed: the receiver shows what the serving copy sends.
// At each main-window size the Interface view is shown (the device selector then covers the link
// window), the link button pressed again, and the link window must be in front, active and whole;
// OUT_DIR/<n>-<size>-link-server.png (or -link-client.png) is saved. The serving copy then writes
// OUT_DIR/link-server.ready and serves until OUT_DIR/link-client.done appears (at most 90 s); the
// client waits for the first received text before its shots. Exits 1 when a check fails.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <functional>

#include "settle.h"
#include "app/main/program_modules.h"
#include "app/main/unattended_start.h"
#include "app/qt/help_window.h"
#include "app/qt/main_form.h"
#include "base/app_state.h"
#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "devices/framework/qt/device_window.h"
#include "interface/qt/interface_window.h"
#include "link/qt/receiver_window.h"
#include "link/qt/transmitter_window.h"
#include "link/service_mode_setting.h"
#include "viewer/qt/viewer_form.h"

namespace vantrel {
namespace {

int failures = 0;
void fail(const QString& what) {
  ++failures;
  std::fprintf(stderr, "link shots: %s\n", qPrintable(what));
}

QPushButton* selectorButton(TMainForm& form, const char* name) {
  QWidget* selector = form.findChildWidget(QStringLiteral("Device Selector"));
  return selector ? selector->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

template <class Window>
QMdiSubWindow* linkFrame(TMainForm& form) {
  for (QMdiSubWindow* child : form.childWindows())
    if (qobject_cast<Window*>(child->widget())) return child;
  return nullptr;
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  using namespace vantrel;
  if (argc < 6 || (std::string(argv[1]) != "server" && std::string(argv[1]) != "client")) {
    std::fprintf(stderr, "usage: vantrel-link-shots server|client PROGRAM_FOLDER OUT_DIR LINK WIDTHxHEIGHT...\n");
    return 2;
  }
  const bool serving = std::string(argv[1]) == "server";
  QApplication app(argc, argv);
  setProgramFolder(argv[2]);
  const QString out = QString::fromLocal8Bit(argv[3]);
  const std::string link = argv[4];
  QDir().mkpath(out);
  appState().CalibrationServiceMode = CalibrationServiceModeSetting();
  if (!appState().CalibrationServiceMode) fail(QStringLiteral("servicemode.txt does not switch the service mode on"));
  // "Only one server instance is permitted, do you wish to continue ?" is answered Yes; every box
  // is printed.
  ScriptedMessageBoxes boxes;
  boxes.defaultAnswer = true;
  setMessageBoxes(&boxes);

  UnattendedStart start;
  start.startDevices = serving;
  TMainForm form;
  registerProgramModules();
  form.setDeviceSelectorFactory([link](MainFormHost& host) -> QWidget* {
    InterfaceWindowOptions options;
    options.linkName = link;
    return new TInterfaceWindow(host, options);
  });
  installDataloggerFactory(form, start);
  form.setViewerFactory(createViewerForm);
  form.setHelpFactory(createHelpWindow);
  form.show();
  scheduleUnattendedStart(form, start);
  settle(serving ? 5000 : 1500);  // the default interface loaded and its instruments reading
  setMessageBoxes(&boxes);  // the unattended start answers its own questions, and then the modal ones are back

  const char* buttonName = serving ? "ServerButton" : "ClientButton";
  QPushButton* button = selectorButton(form, buttonName);
  if (!button || !button->isVisibleTo(button->window())) {
    fail(QStringLiteral("no \"%1\" button").arg(serving ? "Server" : "Client"));
    std::_Exit(1);
  }
  const auto frame = [&]() -> QMdiSubWindow* {
    return serving ? linkFrame<TCorvellTransmitterWindow>(form) : linkFrame<TCorvellReceiverWindow>(form);
  };
  if (serving) {
    DeviceWindow* device = nullptr;
    for (DeviceWindow* w : DeviceWindow::all())
      if (auto* box = w->findChild<QCheckBox*>(QStringLiteral("ServerBox")); box && !device) {
        box->setChecked(true);
        device = w;
      }
    if (!device) fail(QStringLiteral("the default interface has no serving instrument"));
  }
  button->click();
  if (!settleUntil([&] { return frame() != nullptr; }, 5000)) fail(QStringLiteral("no link window"));
  if (serving && !settleUntil([&] { return form.windowTitle().contains(QStringLiteral(" Server: ")); }, 8000))
    fail(QStringLiteral("the transmitter serves nothing: caption \"%1\"").arg(form.windowTitle()));
  if (!serving) {
    auto* receiver = frame() ? qobject_cast<TCorvellReceiverWindow*>(frame()->widget()) : nullptr;
    if (!receiver || !settleUntil([&] { return receiver->receiver().receptions() > 0; }, 15000))
      fail(QStringLiteral("the receiver heard nothing from the serving copy"));
    settle(1500);
  }

  const QString kind = serving ? QStringLiteral("link-server") : QStringLiteral("link-client");
  for (int i = 5; i < argc && frame(); ++i) {
    const QStringList size = QString::fromLatin1(argv[i]).split(QLatin1Char('x'));
    if (size.size() != 2) return 2;
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(0, 0, size[0].toInt(), size[1].toInt());
    settle(300);
    const QString view = QString::number(i - 4) + QStringLiteral("-") + QString::fromLatin1(argv[i]);
    form.InterfaceCommand();  // the device selector comes forward over the link window
    settle(150);
    button->click();          // and the link button brings the link window back
    settle(400);
    QMdiSubWindow* shown = frame();
    QMdiArea* area = form.childArea();
    if (area->subWindowList(QMdiArea::StackingOrder).last() != shown || area->activeSubWindow() != shown)
      fail(view + QStringLiteral(": the link window is not in front"));
    if (!area->viewport()->rect().contains(shown->geometry()))
      fail(view + QStringLiteral(": the link window %1x%2 at %3,%4 reaches outside the main window's %5x%6")
                      .arg(shown->width()).arg(shown->height()).arg(shown->x()).arg(shown->y())
                      .arg(area->viewport()->width()).arg(area->viewport()->height()) +
           QStringLiteral(" (its smallest: %1x%2)").arg(shown->minimumSizeHint().width()).arg(shown->minimumSizeHint().height()));
    form.grab().save(out + QStringLiteral("/") + view + QStringLiteral("-") + kind + QStringLiteral(".png"));
  }

  if (serving) {
    QFile(out + QStringLiteral("/link-server.ready")).open(QIODevice::WriteOnly);
    settleUntil([&] { return QFile::exists(out + QStringLiteral("/link-client.done")); }, 90000);
  }
  for (const auto& box : boxes.shown) std::fprintf(stderr, "%s box: %s\n", argv[1], qPrintable(box.text));
  std::printf("%s: caption \"%s\", %d problems\n", argv[1], qPrintable(form.windowTitle()), failures);
  std::fflush(stdout);
  // The link window goes as the program's windows go at exit, so the last copy out removes the
  // link area; the quick exit below would leave it behind.
  if (QMdiSubWindow* shown = frame()) delete shown->widget();
  // The confirmation of Exit is not for a check.
  std::_Exit(failures == 0 ? 0 : 1);
}
