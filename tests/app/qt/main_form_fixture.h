#pragma once
// A main window in a scratch program folder, with scripted message boxes and no programs or
// documents really started. Child windows are stand-ins that record what the main window asks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "app/qt/main_form.h"
#include "base/qt/main_form_host.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "support/main_form_queries.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel {

// Records its own close (into a shared list) and every hook the main window calls.
class StandInChild : public QWidget, public MainFormChild, public DataloggerCommands, public ViewerCommands {
 public:
  // A null list is allowed, and then closes go unrecorded.
  explicit StandInChild(QStringList* closeOrder) : closeOrder_(closeOrder) {}

  void showHandler() override { ++showHandlerRuns; }
  void prepareFirstShow() override { ++prepareRuns; }
  // Keeps every on/off call in order, so a test can check the whole sequence, such as {true,
  // false}.
  void setTipsShown(bool on) override { tips.push_back(on); }
  bool loggingRunning() const override { return logging; }
  void RefreshChannelTable() override { ++refreshes; }
  void loadTestSetup() override { ++testSetupCommands; }
  void loadDefaultTestSetup() override { ++testSetupCommands; }
  void saveDefaultTestSetup() override { ++testSetupCommands; }
  void saveTestSetup() override { ++testSetupCommands; }
  void openResultFile() override { ++openResultFiles; }

  // Counters start at zero and only go up, so tests compare them with values read earlier.
  int showHandlerRuns = 0, prepareRuns = 0, refreshes = 0, testSetupCommands = 0, openResultFiles = 0;
  std::vector<bool> tips;
  bool logging = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (closeOrder_) closeOrder_->append(windowTitle());
    event->accept();
  }

 private:
  QStringList* closeOrder_;
};

class MainFormTest : public ::testing::Test {
 protected:
  // The application exists before any widget, and the state is reset before the form is built. The
  // box scope is open before the constructor runs, since the constructor itself can show a box, as
  // the damaged caption file test shows.
  void SetUp() override {
    testing_support::qtTestApp();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-main");
    folder_ = scratch_->path();
    appState() = AppState{};
    boxesGuard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    form_ = std::make_unique<TMainForm>();
    // Reports success without starting anything, so tests only see which path was asked for.
    form_->setProgramStarter([this](const QString& program) {
      started_.append(program);
      return true;
    });
    form_->setDocumentOpener([this](const QString& path) {
      opened_.append(path);
      return true;
    });
    form_->show();
  }

  // The form goes first so its children close while boxes are still scripted. flushDeletes then
  // runs the deferred deletions before the rest is reset.
  void TearDown() override {
    form_.reset();
    testing_support::flushDeletes();
    boxesGuard_.reset();
    SetTranslationFailureHandler(nullptr);
    FillDefaults();
    appState() = AppState{};
    scratch_.reset();
  }

  // Registers stand-in factories for the device selector, datalogger, viewer and help viewer.
  void provideAllWindows() {
    // Each registered factory counts its calls and overwrites the slot. After Clear All and a new
    // command, the slot holds the newer window.
    const auto make = [this](StandInChild** slot, int* count) {
      return [this, slot, count](MainFormHost&) -> QWidget* {
        ++*count;
        *slot = new StandInChild(&closeOrder_);
        return *slot;
      };
    };
    form_->setDeviceSelectorFactory(make(&selector_, &selectorsMade_));
    form_->setDataloggerFactory(make(&datalogger_, &dataloggersMade_));
    form_->setViewerFactory(make(&viewer_, &viewersMade_));
    form_->setHelpFactory(make(&help_, &helpsMade_));
  }

  StandInChild* addStandIn(const QString& caption) {
    auto* child = new StandInChild(&closeOrder_);
    form_->addChild(child, caption)->show();
    return child;
  }

  QStringList captions() const { return testing_support::childCaptions(*form_); }
  QStringList shownTexts() const { return testing_support::shownTexts(boxes_); }

  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  std::filesystem::path folder_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> boxesGuard_;
  std::unique_ptr<TMainForm> form_;
  QStringList started_, opened_, closeOrder_;
  StandInChild *selector_ = nullptr, *datalogger_ = nullptr, *viewer_ = nullptr, *help_ = nullptr;
  int selectorsMade_ = 0, dataloggersMade_ = 0, viewersMade_ = 0, helpsMade_ = 0;
};

}  // namespace vantrel
