#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include "viewer/qt/record_tabs.h"
#include <QToolButton>
#include <deque>
#include <memory>

#include "base/app_state.h"
#include "app/qt/main_form.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "datalogger/channel_record_io.h"
#include "support/qt_test_app.h"
#include "support/sample_records.h"
#include "support/scratch_program_folder.h"
#include "viewer/qt/viewer_form.h"

namespace vantrel {
namespace {

class ViewerInMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-viewer-main");
    appState() = AppState{};
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    form_ = std::make_unique<TMainForm>();
    form_->setViewerFactory([this](MainFormHost& form) -> QWidget* {
      ++made_;
      ViewerFormOptions options;
      options.chooseFile = [this](const QString&) { return chosen_; };
      options.chooseSaveFile = [this](const QString&, const QString&) { return saveAs_; };
      return viewer_ = new TViewerForm(&form, options);
    });
    form_->resize(1000, 700);
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    testing_support::flushDeletes();
    guard_.reset();
    appState() = AppState{};
    scratch_.reset();
  }

  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
  std::unique_ptr<TMainForm> form_;
  TViewerForm* viewer_ = nullptr;
  QString chosen_;
  QString saveAs_;
  int made_ = 0;
};

TEST_F(ViewerInMainWindow, ViewerCommandOpensOneViewerThatFillsTheClientArea) {
  EXPECT_FALSE(appState().ViewerOpened);
  form_->ViewerCommand();
  form_->ViewerCommand();
  EXPECT_EQ(made_, 1);
  EXPECT_TRUE(appState().ViewerOpened);
  QMdiSubWindow* frame = form_->findChildWindow(QStringLiteral("Data Viewer"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->widget(), viewer_);
  EXPECT_EQ(frame->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(frame->height(), form_->childClientHeight());
  EXPECT_EQ(frame->width(), frame->mdiArea()->width() - 4);
}

TEST_F(ViewerInMainWindow, OpenResultFileRunsTheViewersOpen) {
  const std::string file = (scratch_->path() / "run-1-PRT-1.ctd").string();
  ASSERT_EQ(appendChannelRecord(file, testing_support::sampleRecord(4)), "");
  form_->ViewerCommand();
  chosen_ = QString::fromStdString(file);
  form_->OpenResultFileCommand();
  ASSERT_NE(viewer_, nullptr);
  EXPECT_EQ(viewer_->currentFileName(), chosen_);
  EXPECT_EQ(viewer_->recordTabs()->tabText(0), "45.000");

  // An export names the file it wrote in the main window's status panel too.
  saveAs_ = QString::fromStdString((scratch_->path() / "out.csv").string());
  ASSERT_TRUE(viewer_->ExportCsv());
  EXPECT_EQ(form_->statusText(), QStringLiteral("Exported CSV to ") + saveAs_);
}

}  // namespace
}  // namespace vantrel
