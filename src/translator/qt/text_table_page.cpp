/*
 * Edits one TextColumn with a grid of 1-based row numbers and their new texts, beside an editor
 * with the new and default text of the current row. Grid row r shows column entry r - 1. current_
 * holds the 1-based row whose text is in the editor. The filling_ flag is raised whenever the code
 * itself moves the grid's current cell, so the grid's signal does not re-enter selectRow.
 * selectRow offers to save a changed field before it moves, OK stores the field at once, and
 * Cancel reloads the stored text.
 */
#include "translator/qt/text_table_page.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/qt/message_boxes.h"
#include "base/text_tables.h"

namespace vantrel {
namespace {

constexpr int kRowHeight = 100;
const QColor kOddRow(218, 245, 248);
const QColor kEvenRow(194, 208, 221);

// Line breaks in the tables are CR LF; the edit fields work with LF alone.
QString forEditing(const std::string& text) { return fromTableText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
std::string fromEditing(const QString& text) {
  QString t = text;
  // Any CR LF is first folded to LF so a pasted CR LF does not become CR CR LF. Then every LF
  // becomes CR LF: "a\r\nb\nc" gives "a\nb\nc" and then "a\r\nb\r\nc".
  return toTableText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

}  // namespace

QString fromTableText(const std::string& text) {
  // Each byte becomes one Latin-1 character. toTableText goes back with toLatin1, so characters
  // outside Latin-1 cannot be represented in the table.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toTableText(const QString& text) { return text.toLatin1().toStdString(); }

TextTablePage::TextTablePage(const QString& objectName, TextColumn column, QWidget* parent)
    : QWidget(parent), column_(std::move(column)) {
  setObjectName(objectName);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(objectName + QStringLiteral("Grid"));
  grid_->setColumnCount(2);
  grid_->setHorizontalHeaderLabels({QString(), QString()});
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(0, 60);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setWordWrap(true);

  rowLabel_ = new QLabel(this);
  newField_ = new QPlainTextEdit(this);
  newField_->setObjectName(objectName + QStringLiteral("New"));
  defaultField_ = new QPlainTextEdit(this);
  defaultField_->setObjectName(objectName + QStringLiteral("Default"));
  defaultField_->setReadOnly(true);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ok, &QPushButton::clicked, this, &TextTablePage::pressOk);
  connect(cancel, &QPushButton::clicked, this, &TextTablePage::pressCancel);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // The signal gives a 0-based row, which is turned into the 1-based row selectRow expects. A
    // row of -1 (no current cell) is ignored.
    if (!filling_ && row >= 0) selectRow(row + 1);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  auto* editor = new QVBoxLayout;
  editor->addWidget(rowLabel_);
  editor->addWidget(newField_);
  editor->addWidget(new QLabel(QStringLiteral("Default:"), this));
  editor->addWidget(defaultField_);
  editor->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 3);
  layout->addLayout(editor, 2);
}

void TextTablePage::showRow(int gridRow) {
  // Grid row 3, for example, shows entry 2 and is written to table row 2.
  const int entry = gridRow - 1;
  const std::string text = column_.newText(entry);
  auto* number = new QTableWidgetItem(QString::number(gridRow));
  QFont big = number->font();
  big.setPointSize(24);
  number->setFont(big);
  number->setTextAlignment(Qt::AlignCenter);
  number->setBackground(palette().button());
  auto* item = new QTableWidgetItem(forEditing(text));
  // The background alternates by the 1-based number: row 1 gets kOddRow and row 2 gets kEvenRow.
  item->setBackground(gridRow % 2 ? kOddRow : kEvenRow);
  // Texts containing "Reserved for future" are red; all others are navy.
  item->setForeground(text.find("Reserved for future") != std::string::npos ? QColor(Qt::red) : QColor(0, 0, 128));
  grid_->setItem(entry, 0, number);
  grid_->setItem(entry, 1, item);
}

void TextTablePage::reload() {
  // Without the flag, setCurrentCell would call selectRow, which compares the field with the
  // column and could ask to save stale text.
  filling_ = true;
  const int n = column_.count();
  grid_->setRowCount(n);
  for (int r = 1; r <= n; ++r) showRow(r);
  // current_ is reset to 1 even for an empty column. loadFields then returns without touching the
  // fields.
  current_ = 1;
  if (n > 0) grid_->setCurrentCell(0, 1);
  filling_ = false;
  loadFields();
}

void TextTablePage::loadFields() {
  const int entry = current_ - 1;
  if (entry < 0 || entry >= column_.count()) return;
  newField_->setPlainText(forEditing(column_.newText(entry)));
  defaultField_->setPlainText(forEditing(column_.defaultText(entry)));
  rowLabel_->setText(QString::number(current_) + QStringLiteral(" new:"));
}

void TextTablePage::selectRow(int row) {
  // A row out of range is ignored and current_ stays as it was.
  if (row < 1 || row > column_.count()) return;
  const int entry = current_ - 1;
  // The question comes only when the field, converted back to table form, differs from the stored
  // text. Declining discards the edit, because loadFields overwrites the field below.
  if (fromEditing(newField_->toPlainText()) != column_.newText(entry) &&
      messageBoxes().confirm(this, fromTableText(Message(MessageId::SaveChangesQuestion)))) {
    column_.setNewText(entry, fromEditing(newField_->toPlainText()));
    showRow(current_);
  }
  current_ = row;
  // When called from the grid's signal, the grid already shows this row. Otherwise the cursor is
  // moved under filling_ so the signal does not call back in.
  if (grid_->currentRow() != row - 1) {
    filling_ = true;
    grid_->setCurrentCell(row - 1, 1);
    filling_ = false;
  }
  loadFields();
}

void TextTablePage::pressOk() {
  // OK stores the text without asking and repaints only the current row.
  column_.setNewText(current_ - 1, fromEditing(newField_->toPlainText()));
  showRow(current_);
}

// Cancel discards the edit by reloading the stored new and default texts.
void TextTablePage::pressCancel() { loadFields(); }

}  // namespace vantrel
