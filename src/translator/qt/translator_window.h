#pragma once
// The translator editor ("Translator", modal): copies of the four text tables and of the control
// captions, edited page by page and written as the five translation files by "Save Changes".
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "translator/caption_survey.h"
#include "translator/work_tables.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vantrel {

class TextTablePage;

class TTranslatorWindow : public QDialog {
  Q_OBJECT
 public:
  // `liveControls` lists the running program's translatable controls; empty: every registered
  // translatable window's (live_controls.h).
  explicit TTranslatorWindow(QWidget* parent = nullptr, std::function<std::vector<LiveControl>()> liveControls = {});

  // Fills the work tables from the translation files (or the live texts) and every page.
  void LoadWorkTables();
  // Rebuilds the captions grid from the running program, keeping translations already made.
  void CheckForNewCaptions();
  // Writes the five files; a failure is shown and the editor stays as it was.
  void SaveChanges();

  // "Menus and Static Captions" page.
  void selectCaptionRow(int row);  // from 1
  void pressCaptionOk();
  void pressCaptionCancel();
  void pressChangeOld();
  void pressReadOnlyOff();

  enum Page { kStaticCaptions = 0, kBalloonTips, kMessages, kDynamicCaptions, kPropertyWindows, kList };
  QTabWidget* pages() const { return pages_; }
  QTableWidget* captionsGrid() const { return captionsGrid_; }
  QLineEdit* newCaptionField() const { return newCaption_; }
  QLineEdit* defaultCaptionField() const { return defaultCaption_; }
  TextTablePage* tablePage(Page page) const;
  QPlainTextEdit* defaultsList() const { return defaultsList_; }
  QPlainTextEdit* newTextsList() const { return newTextsList_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* checkButton() const { return check_; }
  const WorkTables& work() const { return work_; }

 private:
  QWidget* buildCaptionsPage();
  QWidget* buildListPage();
  void fillCaptionsGrid();
  void paintCaptionRow(int gridRow);
  void loadCaptionFields();
  void fillLists();
  void setCaptionCell(int gridRow, int column, const std::string& text);
  std::string captionCell(int gridRow, int column) const;

  std::function<std::vector<LiveControl>()> liveControls_;
  WorkTables work_;
  int captionRow_ = 1;
  bool filling_ = false;
  QPushButton* save_ = nullptr;
  QPushButton* check_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QTableWidget* captionsGrid_ = nullptr;
  QLineEdit* newCaption_ = nullptr;
  QLineEdit* defaultCaption_ = nullptr;
  std::array<TextTablePage*, 4> tablePages_{};
  QPlainTextEdit* defaultsList_ = nullptr;
  QPlainTextEdit* newTextsList_ = nullptr;
};

}  // namespace vantrel
