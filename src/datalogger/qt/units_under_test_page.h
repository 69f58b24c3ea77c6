#pragma once
// The "Units Under Test" page: one row per channel-table row (column 0 repeats the channel label)
// with the unit's serial number, device type, model, job reference and comments, then six test
// comment lines and the test memo. The channel records carry all of these.
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "datalogger/datalogger.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vantrel {

class UnitsUnderTestPage : public QWidget {
  Q_OBJECT
 public:
  enum Column { kLabel = 0, kSerialNumber = 1, kDeviceType = 2, kModel = 3, kJobReference = 4, kComments = 5 };
  static constexpr int kColumns = 6;
  static constexpr int kTestComments = 6;

  explicit UnitsUnderTestPage(QWidget* parent = nullptr);

  // The "Device Type" list: "Type B" … "Thermistor"; "Pt100" is preset.
  static QStringList deviceTypes();

  // Rows follow the channel table: one per label, below the heading row. Cells of rows that stay
  // keep their text.
  void setLabels(const QStringList& labels);
  int dataRows() const;
  // Cell of data row `row` (1-based, as in the channel table) and column; empty outside the table.
  QString cell(int row, int column) const;
  void setCell(int row, int column, const QString& text);
  QString testComment(int i) const;  // 0 … 5
  QString testMemo() const;
  // The unit of data row `row` as typed, and all rows at once (labels from the channel table);
  // showing emits nothing.
  UnitUnderTest unit(int row) const;
  void showUnits(const QStringList& labels, const std::vector<UnitUnderTest>& units);
  std::array<std::string, kTestComments> testComments() const;
  // Shows comments and memo (a set-up taken over from the datalogger before); emits nothing.
  void showNotes(const std::array<std::string, kTestComments>& comments, const QString& memo);

  // Units whose details wait for their channel (see Datalogger::unplacedUnitsText); empty hides
  // the line.
  void showUnplaced(const QString& text);
  QString unplacedText() const;

  // A click on a cell (what the table's mouse handler does): in the "Device Type" column it
  // places the list and its "OK" button over the cell; elsewhere it hides them.
  void clickCell(int row, int column);
  // "OK" beside the list: writes the chosen type into the cell and hides both.
  void pressTypeOk();
  bool typeChooserShown() const;

  QTableWidget* table() const { return table_; }
  QComboBox* typeList() const { return types_; }
  QPushButton* typeOkButton() const { return typeOk_; }
  QLineEdit* testCommentField(int i) const { return comments_[i]; }
  QPlainTextEdit* memoField() const { return memo_; }
  void retranslate();

 signals:
  // The user changed a cell of data row `row`.
  void unitEdited(int row);
  // The user changed a test comment or the memo.
  void notesEdited();

 private:
  void paintRows();
  void hideTypeChooser();

  QTableWidget* table_ = nullptr;
  QComboBox* types_ = nullptr;
  QPushButton* typeOk_ = nullptr;
  int typeRow_ = 0;
  bool showing_ = false;
  std::array<QLineEdit*, kTestComments> comments_{};
  QPlainTextEdit* memo_ = nullptr;
  QLabel* unplaced_ = nullptr;
};

}  // namespace vantrel
