#pragma once
// The channel table of the "Current Interface Data" page: nine columns, row 0 the heading row,
// one data row per enabled channel. Draws the tick in the "Ref" cell of the reference row and the
// "SP" cell of the set-point row, the marker picture for a "*" cell and the row's number format
// with a drop-down symbol in the "Decimals" column. It shows what it is given and reports mouse
// releases; choosing rows is the window's business.
#include <QTableWidget>

namespace vantrel {

class ChannelTableView : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 9;
  enum Column { kLabel = 0, kValue = 1, kUnits = 2, kTime = 3, kDate = 4, kMarker = 5, kRef = 6, kSp = 7, kDecimals = 8 };

  explicit ChannelTableView(QWidget* parent = nullptr);

  // Rows including the heading row (at least 2, as the table never shrinks below one data row).
  void setTableRows(int rows);
  // Text of a cell of a data row (row >= 1). The "Decimals" column shows the row's format.
  void setCellText(int row, int column, const QString& text);
  QString cellText(int row, int column) const;
  void setChosenRows(int referenceRow, int setpointRow);
  int referenceRow() const { return referenceRow_; }
  int setpointRow() const { return setpointRow_; }
  // Whether the cell draws a picture: the tick, the marker or the drop-down symbol.
  bool drawsTick(int row, int column) const;
  bool drawsMarker(int row) const;
  // Heading texts from the caption table.
  void retranslate();

 signals:
  // A mouse button was released over a cell (row 0 included).
  void cellReleased(int row, int column, Qt::MouseButton button);
  void mouseOver();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QTableWidgetItem* itemAt(int row, int column);
  int referenceRow_ = 0;
  int setpointRow_ = 0;
};

}  // namespace vantrel
