// One copy of the program for the two-copies link test: the real main window, device selector and
// datalogger, in calibration-service mode read from "servicemode.txt" of its own program folder.
//   link_copy server FOLDER LINK  - a serving window (class TRT37Window over a stand-in instrument
//                                   that reads 25.125 and 26.250), "Server" pressed, box ticked;
//                                   runs until killed.
//   link_copy client FOLDER LINK  - "Client" pressed; exits 0 once the datalogger's channel table
//                                   holds the served "Chan 1" row, 3 after 30 s.
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/qt/main_form.h"
#include "base/app_state.h"
#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "datalogger/qt/datalogger_window.h"
#include "devices/families/all_instruments.h"
#include "devices/framework/qt/device_window.h"
#include "devices/modbus/qt/calibration_page.h"
#include "devices/precision/qt/window_switchbox_directory.h"
#include "interface/qt/interface_window.h"
#include "link/qt/serving_box.h"
#include "link/service_mode_setting.h"
#include "support/fake_serial_port.h"

namespace {

using namespace vantrel;

class StandInThermometer final : public Instrument {
 public:
  StandInThermometer() : Instrument(info()) {}
  void attached() override { engine().setRows({"Chan 1", "Chan 2"}); }
  void begin() override {}
  void onReply(std::string_view) override {}

 private:
  static InstrumentInfo info() {
    InstrumentInfo i;
    i.title = "STAND-IN RT-37";
    return i;
  }
};

template <class Done>
void every(QObject* owner, int ms, Done done) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, done] {
    if (done()) timer->stop();
  });
  timer->start(ms);
}

// The script stops the serving copy with SIGTERM: it leaves as the program would on closing, so its
// link area and sockets go with it.
volatile std::sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

QPushButton* button(TMainForm& form, const char* name) {
  QWidget* selector = form.findChildWidget(QStringLiteral("Device Selector"));
  return selector ? selector->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: link_copy server|client FOLDER LINK\n");
    return 2;
  }
  const std::string mode = argv[1], folder = argv[2], link = argv[3];
  QApplication app(argc, argv);
  setProgramFolder(folder + "/", true);
  std::ofstream(folder + "/" + kServiceModeFile) << "TRUE\r\n";
  appState().CalibrationServiceMode = CalibrationServiceModeSetting();
  ScriptedMessageBoxes boxes;
  boxes.defaultAnswer = true;  // "Only one server instance is permitted, do you wish to continue ?"
  ScopedMessageBoxes boxesInForce(boxes);

  // Declared before the main window, so the device window on it is gone before the port is.
  testing::FakeSerialPort port;
  useAllInstruments();
  registerServingBox();
  registerSwitchboxPages();
  registerCalibrationPage();
  TMainForm form;
  form.setDeviceSelectorFactory([link](MainFormHost& host) -> QWidget* {
    InterfaceWindowOptions options;
    options.systemPorts = [] { return std::vector<std::string>{"COM1"}; };
    options.loadDefaultAtStart = false;
    options.linkName = link;
    return new TInterfaceWindow(host, options);
  });
  form.setDataloggerFactory(createDataloggerWindow);
  form.show();

  DeviceWindow* device = nullptr;
  int code = -1;
  every(&form, 100, [&] {
    QPushButton* server = button(form, "ServerButton");
    QPushButton* client = button(form, "ClientButton");
    if (!server || !client || !form.findChildWidget(QStringLiteral("Datalogger"))) return false;
    if (!server->isVisibleTo(server->window()) || !client->isVisibleTo(client->window())) {
      std::fprintf(stderr, "link_copy: the link buttons are hidden\n");
      code = 1;
      app.exit(1);
      return true;
    }
    if (mode == "server") {
      device = new DeviceWindow(std::make_unique<StandInThermometer>(), "TRT37Window", "Brenlow RT-37 on COM1", "COM1",
                                static_cast<int>(form.childWindows().size()) + 1, nullptr, &port);
      form.addChild(device, device->caption())->show();
      device->findChild<QCheckBox*>(QStringLiteral("ServerBox"))->setChecked(true);
      server->click();
      // Readings as the instrument would give them; the window feeds the transmitter after each.
      every(&form, 200, [device] {
        device->engine().publish(0, "25.125", "C");
        device->engine().publish(1, "26.250", "C");
        return false;
      });
    } else {
      client->click();
      every(&form, 100, [&] {
        auto* logger = dynamic_cast<TDataloggerWindow*>(form.findChildWidget(QStringLiteral("Datalogger")));
        for (const auto& row : logger->datalogger().channelTable())
          if (row.size() > 2 && row[0] == "Chan 1" && row[1].rfind("25.125", 0) == 0) {
            std::printf("%s\t%s\t%s\n", row[0].c_str(), row[1].c_str(), form.windowTitle().toLatin1().constData());
            app.exit(0);
            return true;
          }
        return false;
      });
      QTimer::singleShot(30000, &app, [&] { app.exit(3); });
    }
    return true;
  });
  // The serving copy says so once its caption names the server.
  if (mode == "server")
    every(&form, 100, [&] {
      if (!form.windowTitle().contains(QStringLiteral(" Server: "))) return false;
      std::printf("%s\n", form.windowTitle().toLatin1().constData());
      std::fflush(stdout);
      return true;
    });
  std::signal(SIGTERM, onStop);
  std::signal(SIGINT, onStop);
  every(&form, 50, [&] {
    if (!stopRequested) return false;
    app.exit(0);
    return true;
  });
  const int result = app.exec();
  appState().ClosingFlag = true;
  return code >= 0 ? code : result;
}
