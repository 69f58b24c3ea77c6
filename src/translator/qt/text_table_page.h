#pragma once
// One two-column page of the translator ("Balloon-Tips", "Messages", "Dynamic Captions",
// "Property Windows"): a grid of row number and new text over one work table, and the editor
// fields of the current row.
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vantrel {

// How a page reads and writes its work table (entries from 0).
struct TextColumn {
  std::function<int()> count;
  std::function<std::string(int)> defaultText;
  std::function<std::string(int)> newText;
  std::function<void(int, const std::string&)> setNewText;
};

class TextTablePage : public QWidget {
  Q_OBJECT
 public:
  TextTablePage(const QString& objectName, TextColumn column, QWidget* parent = nullptr);

  // Fills the grid from the work table and puts row 1 into the editor fields.
  void reload();
  // Makes grid row `row` (from 1) current; when the editable field differs from the current
  // row's new text, first asks message 35 and stores it on Yes.
  void selectRow(int row);
  int currentRow() const { return current_; }
  void pressOk();      // stores the editable field into the current row's new text
  void pressCancel();  // reloads the editable field from the current row's new text

  QTableWidget* grid() const { return grid_; }
  QPlainTextEdit* newField() const { return newField_; }
  QPlainTextEdit* defaultField() const { return defaultField_; }
  QLabel* rowLabel() const { return rowLabel_; }

 private:
  void showRow(int gridRow);
  void loadFields();

  TextColumn column_;
  int current_ = 1;
  bool filling_ = false;
  QTableWidget* grid_ = nullptr;
  QLabel* rowLabel_ = nullptr;
  QPlainTextEdit* newField_ = nullptr;
  QPlainTextEdit* defaultField_ = nullptr;
};

// Latin-1 byte strings of the text tables to and from the toolkit's text.
QString fromTableText(const std::string& text);
std::string toTableText(const QString& text);

}  // namespace vantrel
