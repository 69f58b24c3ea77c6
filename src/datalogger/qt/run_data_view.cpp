/*
 * Shows a run's channel records as one table per tab along the bottom edge. makeTabs deletes every
 * tab and builds a fresh table for each label, with headings in row 0 and "Reading n" in column 0
 * of each later row. showRecords then fills record t into tab t, one row per entry, coloured by
 * reading status. Record t belongs to tab t only if makeTabs was given the labels in the records'
 * order.
 */
#include "datalogger/qt/run_data_view.h"

#include <QHeaderView>
#include <QTableWidget>

#include "datalogger/datalogger.h"
#include "datalogger/qt/latin1_text.h"

namespace vantrel {
namespace {

using datalogger_qt::captionText;
using datalogger_qt::latin1;

// There is one heading row plus one row per entry of a record.
constexpr int kRows = ChannelRecord::kEntries + 1;
const QColor kNavy(0, 0, 128);
const QColor kHeadingColour(200, 208, 224);

QTableWidget* newTable(QWidget* parent, const QString& label) {
  auto* table = new QTableWidget(kRows, RunDataView::kColumns, parent);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // These are the caption numbers for the row-0 headings; -1 leaves a heading blank, and column 1
  // gets the tab's label just below.
  const int headings[RunDataView::kColumns] = {-1, -1, 31, 32, 33, 34, 35, 36, 37};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < RunDataView::kColumns; ++c) table->setItem(r, c, new QTableWidgetItem);
  for (int c = 0; c < RunDataView::kColumns; ++c) {
    table->item(0, c)->setBackground(kHeadingColour);
    if (headings[c] >= 0) table->item(0, c)->setText(captionText(headings[c]));
  }
  table->item(0, 1)->setText(label);
  for (int r = 1; r < kRows; ++r) table->item(r, 0)->setText(QStringLiteral("Reading %1").arg(r));
  return table;
}

}  // namespace

RunDataView::RunDataView(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("RunDataTabs"));
  setTabPosition(QTabWidget::South);
}

void RunDataView::makeTabs(const QStringList& labels) {
  while (count() > 0) {
    QWidget* page = widget(0);
    removeTab(0);
    // removeTab does not delete the page, so it is deleted here.
    delete page;
  }
  for (const QString& label : labels) addTab(newTable(this, label), label);
}

QTableWidget* RunDataView::table(int tab) const { return qobject_cast<QTableWidget*>(widget(tab)); }

void RunDataView::showRecords(const std::vector<ChannelRecord>& records, int referenceRow, int setpointRow) {
  // Only tabs that have a matching record are filled, and extra tabs or records are skipped.
  const int tabs = std::min<int>(count(), int(records.size()));
  for (int t = 0; t < tabs; ++t) {
    QTableWidget* grid = table(t);
    const ChannelRecord& rec = records[t];
    // The reference and setpoint rows count from 1, so tab t is channel row t + 1; tab 0 matches
    // referenceRow 1.
    const int channelRow = t + 1;
    const bool isReference = channelRow == referenceRow, isSetpoint = channelRow == setpointRow;
    for (int e = 0; e < ChannelRecord::kEntries; ++e) {
      const int r = e + 1;
      const std::array<std::string, 8> cells = RunDataCells(rec, e);
      const Rgb colour = RunDataColour(rec.readingStatus[e]);
      const QColor background(colour.r, colour.g, colour.b);
      // Column c shows cells[c - 1], and column 0 keeps its "Reading n" text and only takes the
      // background.
      for (int c = 1; c < kColumns; ++c) {
        QTableWidgetItem* cell = grid->item(r, c);
        const QString text = latin1(cells[c - 1]);
        if (cell->text() != text) cell->setText(text);
        cell->setBackground(background);
        // Navy marks the label column of the reference and setpoint channels, column 4 of the
        // reference and column 5 of the setpoint; every other cell is set to black, which clears
        // an earlier navy.
        const bool navy = (c == 1 && (isReference || isSetpoint)) || (c == 4 && isReference) || (c == 5 && isSetpoint);
        cell->setForeground(navy ? kNavy : QColor(Qt::black));
      }
      grid->item(r, 0)->setBackground(background);
    }
  }
}

}  // namespace vantrel
