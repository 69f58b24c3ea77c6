#include "app/main/unattended_start.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/qt/main_form.h"
#include "base/qt/message_boxes.h"
#include "base/qt/still_camera.h"
#include "datalogger/datalogger_trend.h"
#include "datalogger/qt/datalogger_trend_widget.h"
#include "datalogger/qt/datalogger_window.h"
#include "datalogger/qt/test_parameters_page.h"
#include "devices/framework/qt/device_window.h"
#include "record/qt/datalogger_recording.h"

namespace vantrel {

namespace {

// Devices get this long after the interface is loaded before the datalogger takes its table.
constexpr int kDevicesStartMs = 1500;
constexpr int kLoggingStartMs = 4500;

// While the datalogger starts unattended: questions are answered Yes, notes go to the terminal,
// each on one line (a box's paragraphs are joined), so that a log of the start reads line by line.
class AnsweringMessageBoxes final : public MessageBoxes {
 public:
  void information(QWidget*, const QString& text) override { print(text); }
  void warning(QWidget*, const QString& text) override { print(text); }
  bool confirm(QWidget*, const QString& text) override {
    print(text + QStringLiteral(" (Yes)"));
    return true;
  }
  bool confirmOkCancel(QWidget*, const QString& text) override {
    print(text + QStringLiteral(" (OK)"));
    return true;
  }
  void notify(QWidget*, const QString& text, bool) override { print(text); }

 private:
  static void print(const QString& text) {
    QString line = text.simplified();  // CR LF and runs of spaces become single spaces
    std::fprintf(stderr, "vantrel: %s\n", line.toLocal8Bit().constData());
  }
};

AnsweringMessageBoxes& answering() {
  static AnsweringMessageBoxes boxes;
  return boxes;
}

// Around room temperature, where the bench starts (the traces have their colours already).
void showTrend(DataloggerTrendWidget& graph) {
  graph.axisMinField()->setText(QStringLiteral("20"));
  graph.axisMaxField()->setText(QStringLiteral("45"));
  graph.pressApply();
  graph.refresh();
}

void startLogging(TMainForm& form) {
  form.DataloggerCommand();
  auto* window = dynamic_cast<TDataloggerWindow*>(form.findChildWidget(QStringLiteral("Datalogger")));
  if (!window) return;
  TestSettings settings = window->datalogger().settings();
  settings.loggingInterval = 0;  // "Immediate": a scan whenever the trigger channel changes
  window->datalogger().setSettings(settings);
  window->testParameters()->showSettings(window->datalogger().settings());
  window->pressStart();
  showTrend(*window->trendGraph());
  window->pages()->setCurrentIndex(TDataloggerWindow::kTrendGraph);
}

}  // namespace

bool parseUnattendedStart(const QStringList& arguments, UnattendedStart& out, QString& error) {
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QStringLiteral("--start-devices")) {
      out.startDevices = true;
    } else if (a == QStringLiteral("--log") && i + 1 < arguments.size()) {
      out.logBase = arguments[++i].toStdString();
      out.startDevices = true;
    } else {
      error = QStringLiteral("unknown argument \"%1\" (options: --start-devices, --log BASE)").arg(a);
      return false;
    }
  }
  return true;
}

void installDataloggerFactory(TMainForm& form, const UnattendedStart& start) {
  if (start.logBase.empty()) {
    form.setDataloggerFactory([](MainFormHost& owner) -> QWidget* {
      DataloggerWindowOptions options;
      addRecordCallbacks(options);
      return new TDataloggerWindow(&owner, options);
    });
    return;
  }
  DataFolderChoice choice;
  const auto slash = start.logBase.find_last_of('/');
  choice.folder = slash == std::string::npos ? std::string("./") : start.logBase.substr(0, slash + 1);
  choice.name = slash == std::string::npos ? start.logBase : start.logBase.substr(slash + 1);
  choice.comparisonFile = false;
  form.setDataloggerFactory([choice](MainFormHost& owner) -> QWidget* {
    DataloggerWindowOptions options;
    options.chooseDataFolder = [choice] { return std::optional<DataFolderChoice>(choice); };
    addRecordCallbacks(options);
    return new TDataloggerWindow(&owner, options);
  });
}

void answerUnattended(const UnattendedStart& start) {
  if (start.startDevices) setMessageBoxes(&answering());
}

void scheduleUnattendedStart(TMainForm& form, const UnattendedStart& start) {
  if (!start.startDevices) return;
  // Until everything has started nobody is expected at the keyboard: the boxes of the interface
  // loader, the device windows and the datalogger's Start answer themselves.
  setMessageBoxes(&answering());
  QTimer::singleShot(kDevicesStartMs, &form, [&form, log = !start.logBase.empty()] {
    for (DeviceWindow* window : DeviceWindow::all()) window->pressStart();
    for (QMdiSubWindow* child : form.childWindows())
      if (auto* camera = dynamic_cast<StillCamera*>(child->widget())) camera->pressStart();
    if (!log) setMessageBoxes(nullptr);
  });
  if (!start.logBase.empty())
    QTimer::singleShot(kLoggingStartMs, &form, [&form] {
      startLogging(form);
      setMessageBoxes(nullptr);
    });
}

}  // namespace vantrel
