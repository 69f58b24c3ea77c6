#pragma once
// The real main window with the real device selector and thermometer windows, in a scratch
// program folder, with scripted message boxes and file choices. The system reports the serial
// ports COM1 and COM10; a stand-in datalogger counts its channel-table rebuilds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "app/qt/main_form.h"
#include "base/qt/main_form_host.h"
#include "base/qt/message_boxes.h"
#include "support/main_form_queries.h"
#include "support/module_window_parts.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "base/text_tables.h"
#include "devices/framework/qt/device_window.h"
#include "interface/catalogue.h"
#include "interface/qt/connected_devices_view.h"
#include "interface/qt/device_palette.h"
#include "interface/qt/interface_window.h"

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vantrel {

// Answers every datalogger command with nothing, reports that it is never logging, and counts
// channel-table rebuilds so tests can see whether a device reached it.
class StandInDatalogger : public QWidget, public DataloggerCommands {
 public:
  bool loggingRunning() const override { return false; }
  void RefreshChannelTable() override { ++refreshes; }
  void loadTestSetup() override {}
  void loadDefaultTestSetup() override {}
  void saveDefaultTestSetup() override {}
  void saveTestSetup() override {}
  int refreshes = 0;
  std::function<void()> closing;  // called as the window closes

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The hook runs before the base handler, so it sees the form as it was when the close began.
    if (closing) closing();
    QWidget::closeEvent(event);
  }
};

// Stands in for the data viewer only so that tests can see when it closes.
class StandInViewer : public QWidget {
 public:
  std::function<void()> closing;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (closing) closing();
    QWidget::closeEvent(event);
  }
};

class SelectorWindowTest : public ::testing::Test {
 protected:
  // The Qt app, the module parts, a fresh scratch folder and a reset AppState are all in place
  // before the form is built. The scripted boxes are installed first, so any box raised during
  // construction or start-up is answered by the script (Yes by default). The factories are set
  // before startUp creates the windows.
  void SetUp() override {
    testing_support::qtTestApp();
    testing_support::registerModuleWindowParts();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-selector");
    folder_ = scratch_->path();
    appState() = AppState{};
    boxesGuard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    boxes_.defaultAnswer = true;
    form_ = std::make_unique<TMainForm>();
    form_->setDataloggerFactory([this](MainFormHost&) -> QWidget* { return datalogger_ = new StandInDatalogger; });
    form_->setViewerFactory([this](MainFormHost&) -> QWidget* { return viewer_ = new StandInViewer; });
    form_->setDeviceSelectorFactory([this](MainFormHost& form) -> QWidget* {
      InterfaceWindowOptions options;
      // Whatever the machine has, the system ports are always COM1 and COM10.
      options.systemPorts = [] { return std::vector<std::string>{"COM1", "COM10"}; };
      // Logs each question as open or save, then returns the next queued path in FIFO order; an
      // empty queue gives an empty string, which acts as cancel.
      options.chooseFile = [this](bool save) {
        fileQuestions_.append(save ? "save" : "open");
        if (chosenFiles_.empty()) return QString();
        const QString next = chosenFiles_.front();
        chosenFiles_.pop_front();
        return next;
      };
      options.loadDefaultAtStart = loadDefaultAtStart_;
      // Kept as a raw pointer for test access; it is null until start-up runs the factory.
      return selector_ = new TInterfaceWindow(form, options);
    });
    form_->show();
  }

  // The form is destroyed first and its deferred deletes are flushed while the scripted boxes are
  // still in place. The global state is reset next, and the scratch folder is removed last, once
  // nothing refers to it.
  void TearDown() override {
    form_.reset();
    testing_support::flushDeletes();
    boxesGuard_.reset();
    FillDefaults();
    appState() = AppState{};
    scratch_.reset();
  }

  // The start-up: device selector, "NoDevices", datalogger; then whatever it deferred.
  void startUp() {
    form_->StartupTimer();
    settle();
  }
  // Processes pending events, then flushes deferred deletes, so closed windows are gone before
  // results are read.
  static void settle() {
    QCoreApplication::processEvents();
    testing_support::flushDeletes();
  }

  ConnectedDevicesView* tree() const { return selector_->treeView(); }
  NodeId port(const std::string& name) const { return selector_->selector().tree().findPort(name); }

  // Drops what a drag of the palette icon `device` carries on the point `at` of the tree.
  void dropAt(const std::string& device, const QPoint& at) {
    const CatalogueEntry* entry = findCatalogueEntry(device);
    ASSERT_NE(entry, nullptr) << device;
    std::unique_ptr<QMimeData> data(DevicePalette::dragData(*entry));
    QWidget* viewport = tree()->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    // The drag-enter must be accepted; otherwise the drop that follows has nothing to land on.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    settle();
  }
  // Drops on the text of a port node.
  void dropOn(const std::string& device, const std::string& portName) {
    // kRootName selects the tree's root instead of a port.
    const NodeId target = portName == kRootName ? selector_->selector().tree().root() : port(portName);
    ASSERT_NE(target, kNoNode) << portName;
    dropAt(device, tree()->textCentre(target));
  }

  QStringList captions() const { return testing_support::childCaptions(*form_); }
  QStringList shownTexts() const { return testing_support::shownTexts(boxes_); }
  DeviceWindow* deviceWindow(const QString& caption) const {
    // Null when no child has that caption or the child is not a DeviceWindow.
    return qobject_cast<DeviceWindow*>(form_->findChildWidget(caption));
  }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  std::filesystem::path folder_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> boxesGuard_;
  std::unique_ptr<TMainForm> form_;
  TInterfaceWindow* selector_ = nullptr;
  StandInDatalogger* datalogger_ = nullptr;
  StandInViewer* viewer_ = nullptr;
  bool loadDefaultAtStart_ = false;
  // Paths handed out one at a time by the scripted file dialog.
  std::deque<QString> chosenFiles_;
  // Records each dialog asked, as open or save, in order.
  QStringList fileQuestions_;
};

}  // namespace vantrel
