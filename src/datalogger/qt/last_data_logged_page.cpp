/*
 * Builds a three-tab widget: a "Last Scan" table whose row 0 holds caption headings, the Run Data
 * view, and a list of data file names. showLastScan rewrites the rows under the heading.
 * showDataFiles replaces the list only when the names differ. An event filter on the table's
 * viewport raises mouseOverLastScan on each mouse move.
 */
#include "datalogger/qt/last_data_logged_page.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include "datalogger/qt/latin1_text.h"
#include "datalogger/qt/run_data_view.h"

namespace vantrel {
namespace {

using datalogger_qt::captionText;
using datalogger_qt::latin1;

const QColor kHeadingColour(200, 208, 224);

}  // namespace

LastDataLoggedPage::LastDataLoggedPage(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("LastDataLoggedTabs"));
  lastScan_ = new QTableWidget(1, kLastScanColumns, this);
  lastScan_->setObjectName(QStringLiteral("LastScanTable"));
  lastScan_->horizontalHeader()->hide();
  lastScan_->verticalHeader()->hide();
  lastScan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lastScan_->setColumnWidth(0, 260);
  // Tracking on the viewport makes it report moves with no button held, which the event filter
  // turns into the signal.
  lastScan_->setMouseTracking(true);
  lastScan_->viewport()->setMouseTracking(true);
  lastScan_->viewport()->installEventFilter(this);
  for (int c = 0; c < kLastScanColumns; ++c) {
    auto* item = new QTableWidgetItem;
    item->setBackground(kHeadingColour);
    lastScan_->setItem(0, c, item);
  }
  runData_ = new RunDataView(this);
  files_ = new QListWidget(this);
  files_->setObjectName(QStringLiteral("DataFilesList"));
  addTab(lastScan_, QStringLiteral("Last Scan"));
  addTab(runData_, QStringLiteral("Run Data"));
  addTab(files_, QStringLiteral("Data Files"));
  widget(0)->setObjectName(QStringLiteral("LastScanSheet"));
  retranslate();
}

void LastDataLoggedPage::retranslate() {
  // Headings are captions 54 to 59, one per column; calling this again after a language change
  // replaces them.
  for (int c = 0; c < kLastScanColumns; ++c) lastScan_->item(0, c)->setText(captionText(54 + c));
}

void LastDataLoggedPage::showLastScan(const std::vector<LastScanRow>& rows) {
  // Row 0 is the heading, so the count is the data rows plus one, and a shorter list drops the
  // surplus rows.
  lastScan_->setRowCount(int(rows.size()) + 1);
  for (int r = 0; r < int(rows.size()); ++r) {
    for (int c = 0; c < kLastScanColumns; ++c) {
      QTableWidgetItem* item = lastScan_->item(r + 1, c);
      if (!item) lastScan_->setItem(r + 1, c, item = new QTableWidgetItem);
      item->setText(latin1(rows[r][c]));
    }
  }
}

void LastDataLoggedPage::showDataFiles(const std::vector<std::string>& files) {
  QStringList texts;
  for (const std::string& f : files) texts.append(latin1(f));
  QStringList shown;
  for (int i = 0; i < files_->count(); ++i) shown.append(files_->item(i)->text());
  // When the names are unchanged, the list keeps its selection and scroll position.
  if (shown == texts) return;
  files_->clear();
  files_->addItems(texts);
}

bool LastDataLoggedPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lastScan_->viewport() && event->type() == QEvent::MouseMove) emit mouseOverLastScan();
  // The move is passed on to the base filter rather than being consumed here.
  return QTabWidget::eventFilter(watched, event);
}

}  // namespace vantrel
