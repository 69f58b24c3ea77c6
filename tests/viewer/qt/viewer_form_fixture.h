#pragma once
// A data viewer on its own (no main window), with scripted message boxes and file choices, and
// temperature-data files written by the datalogger's own writer.
#include <gtest/gtest.h>

#include "viewer/qt/record_tabs.h"
#include <QTableWidget>
#include <deque>
#include <memory>
#include <vector>

#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "datalogger/channel_record_io.h"
#include "support/qt_test_app.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"
#include "viewer/qt/viewer_form.h"

namespace vantrel {

class ViewerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    FillDefaults();
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    ViewerFormOptions options;
    options.chooseFile = [this](const QString& folder) {
      openFolders_.push_back(folder);
      if (choices_.empty()) return QString();
      const QString next = choices_.front();
      choices_.pop_front();
      return next;
    };
    options.chooseSaveFile = [this](const QString& title, const QString& suggested) {
      saveAsked_.push_back({title, suggested});
      if (saveChoices_.empty()) return QString();
      const QString next = saveChoices_.front();
      saveChoices_.pop_front();
      return next;
    };
    viewer_ = std::make_unique<TViewerForm>(nullptr, options);
    viewer_->resize(900, 600);
    viewer_->show();
  }
  void TearDown() override {
    viewer_.reset();
    guard_.reset();
  }

  // A file of `points` test points written by the datalogger's writer.
  std::string writeFile(const std::string& name, int points) {
    const std::string file = folder_.file(name);
    for (int point = 0; point < points; ++point)
      EXPECT_EQ(appendChannelRecord(file, testing_support::sampleRecord(point)), "");
    return file;
  }
  void open(const std::string& file) {
    choices_.push_back(QString::fromStdString(file));
    viewer_->OpenFile();
  }
  QString readingCell(int row, int column) const { return viewer_->readingsGrid()->item(row, column)->text(); }
  QString summaryCell(int row, int column) const { return viewer_->summaryGrid()->item(row, column)->text(); }
  int filledReadingRows() const {
    int rows = 0;
    for (int row = 1; row < TViewerForm::kRows; ++row) rows += !readingCell(row, 1).isEmpty();
    return rows;
  }
  QStringList tabCaptions() const {
    QStringList out;
    for (int i = 0; i < viewer_->recordTabs()->count(); ++i) out.append(viewer_->recordTabs()->tabText(i));
    return out;
  }

  testing_support::TempFolder folder_{"vantrel-viewer"};
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
  std::deque<QString> choices_;
  std::vector<QString> openFolders_;  // where each open dialog started
  std::deque<QString> saveChoices_;  // answers of the save dialogs, front first; none: cancelled
  struct SaveAsked {
    QString title, suggested;
  };
  std::vector<SaveAsked> saveAsked_;
  std::unique_ptr<TViewerForm> viewer_;
};

}  // namespace vantrel
