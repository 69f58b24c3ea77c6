/*
 * Helpers shared by both link windows: status labels, filling the table from a grid, the main
 * caption, and Latin-1 conversion between cell bytes and Qt text.
 */
#include "link/qt/link_window_parts.h"

#include <QFormLayout>
#include <QLabel>
#include <QMdiArea>
#include <QSignalBlocker>
#include <QTableWidget>

#include "base/app_state.h"
#include "base/qt/main_form_host.h"

namespace vantrel {

QLabel* addStatusRow(QFormLayout* form, const QString& name) {
  auto* value = new QLabel;
  form->addRow(name, value);
  return value;
}

void showLinkGrid(QTableWidget* table, const LinkGrid& grid) {
  // Blocks the table's signals while every cell is rewritten.
  const QSignalBlocker block(table);
  // The row count follows the grid; the column count stays as built, and cells beyond a row's
  // length are shown empty.
  table->setRowCount(static_cast<int>(grid.size()));
  for (int r = 0; r < table->rowCount(); ++r)
    for (int c = 0; c < table->columnCount(); ++c) {
      const auto& row = grid[r];
      const QString text = c < static_cast<int>(row.size()) ? latin1Text(row[c]) : QString();
      QTableWidgetItem* item = table->item(r, c);
      if (!item) table->setItem(r, c, item = new QTableWidgetItem);
      // Cells whose text has not changed are left untouched.
      if (item->text() != text) item->setText(text);
    }
}

void setMainCaption(MainFormHost* host, const QString& caption) {
  if (host && host->hostWidget() && host->hostWidget()->windowTitle() != caption)
    host->hostWidget()->setWindowTitle(caption);
}

QString mainTitle() { return latin1Text(appState().MainTitle); }

QMdiArea* childAreaOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(w)) return area;
  return nullptr;
}

// Each byte becomes one character, so cells come back unchanged through latin1Bytes; characters
// outside Latin-1 come back as '?'.
QString latin1Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

std::string latin1Bytes(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace vantrel
