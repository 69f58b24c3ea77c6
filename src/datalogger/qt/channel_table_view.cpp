/*
 * Shows channel data in a QTableWidget whose cells are made on first use, and paints pictures over
 * some cells through a delegate that asks the view. The window sets texts with setCellText and the
 * chosen rows with setChosenRows; at each paint the delegate reads drawsMarker and drawsTick. Row
 * 0 holds the headings from retranslate and is painted as plain text.
 */
#include "datalogger/qt/channel_table_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "datalogger/qt/datalogger_pictures.h"
#include "datalogger/qt/latin1_text.h"

namespace vantrel {
namespace {

using datalogger_qt::captionText;

const QColor kHeadingColour(200, 208, 224);
// One caption number per column; -1 leaves the heading of the label and marker columns blank.
constexpr int kHeadingCaptions[ChannelTableView::kColumns] = {-1, 23, 24, 25, 26, -1, 27, 28, 29};

// Pictures instead of texts in the marker, tick and decimals cells.
class ChannelCellDelegate : public QStyledItemDelegate {
 public:
  explicit ChannelCellDelegate(ChannelTableView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row(), column = index.column();
    if (row == 0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The picture side is the row height less 4, kept between 8 and 16: a 30 px row gives 16, a 10
    // px row gives 8.
    const int size = std::max(8, std::min(option.rect.height() - 4, 16));
    const auto centred = [&](const QPixmap& picture) {
      painter->drawPixmap(option.rect.center().x() - size / 2, option.rect.center().y() - size / 2, picture);
    };
    switch (column) {
      case ChannelTableView::kMarker:
        // The "*" text itself is never painted; a marker cell without it stays empty, background
        // included.
        if (view_->drawsMarker(row)) centred(markerPicture(size));
        return;
      case ChannelTableView::kRef:
      case ChannelTableView::kSp:
        if (view_->drawsTick(row, column)) {
          centred(tickPicture(size));
          return;
        }
        // Ref and SP cells without the tick paint their text as usual.
        break;
      case ChannelTableView::kDecimals: {
        QStyledItemDelegate::paint(painter, option, index);
        // The text is painted first, then the symbol at the right edge, 1 px in.
        painter->drawPixmap(option.rect.right() - size - 1, option.rect.center().y() - size / 2, dropDownPicture(size));
        return;
      }
      default:
        break;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }

 private:
  ChannelTableView* view_;
};

}  // namespace

// The table starts with two rows: the heading row and one data row.
ChannelTableView::ChannelTableView(QWidget* parent) : QTableWidget(2, kColumns, parent) {
  setObjectName(QStringLiteral("ChannelTable"));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  // Without tracking, mouseMoveEvent, and so mouseOver, would come only while a button is held.
  setMouseTracking(true);
  setItemDelegate(new ChannelCellDelegate(this));
  setColumnWidth(kLabel, 260);
  setColumnWidth(kMarker, 24);
  setColumnWidth(kRef, 56);
  setColumnWidth(kSp, 56);
  setColumnWidth(kDecimals, 100);
  // Creates the heading cells with their background.
  retranslate();
}

QTableWidgetItem* ChannelTableView::itemAt(int row, int column) {
  QTableWidgetItem* cell = item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    // Only heading cells get the heading colour, and only when they are made here.
    if (row == 0) cell->setBackground(kHeadingColour);
    setItem(row, column, cell);
  }
  return cell;
}

void ChannelTableView::retranslate() {
  for (int c = 0; c < kColumns; ++c)
    itemAt(0, c)->setText(kHeadingCaptions[c] < 0 ? QString() : captionText(kHeadingCaptions[c]));
}

void ChannelTableView::setTableRows(int rows) { setRowCount(std::max(rows, 2)); }

void ChannelTableView::setCellText(int row, int column, const QString& text) {
  // Heading cells and cells outside the table are left alone.
  if (row < 1 || row >= rowCount() || column < 0 || column >= kColumns) return;
  QTableWidgetItem* cell = itemAt(row, column);
  // Setting only a changed text spares a repaint at each rebuild that leaves the text as it was.
  if (cell->text() != text) cell->setText(text);
}

QString ChannelTableView::cellText(int row, int column) const {
  // item() makes no cell, so a cell that was never set reads as empty.
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

void ChannelTableView::setChosenRows(int referenceRow, int setpointRow) {
  // Nothing changed, so no repaint.
  if (referenceRow == referenceRow_ && setpointRow == setpointRow_) return;
  referenceRow_ = referenceRow;
  setpointRow_ = setpointRow;
  // The delegate draws the ticks, so repainting the viewport is enough.
  viewport()->update();
}

bool ChannelTableView::drawsTick(int row, int column) const {
  // Row 0, the starting value, means no row is chosen.
  return row >= 1 && ((column == kRef && row == referenceRow_) || (column == kSp && row == setpointRow_));
}

bool ChannelTableView::drawsMarker(int row) const { return row >= 1 && cellText(row, kMarker) == QLatin1String("*"); }

void ChannelTableView::mouseReleaseEvent(QMouseEvent* event) {
  // The base handling runs first; a release outside every cell sends no signal.
  QTableWidget::mouseReleaseEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit cellReleased(index.row(), index.column(), event->button());
}

void ChannelTableView::mouseMoveEvent(QMouseEvent* event) {
  QTableWidget::mouseMoveEvent(event);
  emit mouseOver();
}

}  // namespace vantrel
