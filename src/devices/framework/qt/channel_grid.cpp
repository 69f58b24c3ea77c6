/*
 * Shows a device engine's channel rows in a seven-column table and turns mouse actions on it into
 * signals. refresh() copies the engine's rows into reused cells and sets the header labels only
 * when they change. Delegates draw a tick and an arrow in columns 5 and 6 from the engine's
 * enabled flags and active channel, plus an optional selector mark in the units column. Presses
 * and releases become signals for the owning window; the grid itself changes no engine state.
 */
#include "devices/framework/qt/channel_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "base/text_tables.h"
#include "devices/framework/device_engine.h"

namespace vantrel {

namespace {

constexpr int kIconWidth = 17;

class IconColumnDelegate final : public QStyledItemDelegate {
 public:
  IconColumnDelegate(DeviceEngine& engine, QObject* parent) : QStyledItemDelegate(parent), engine_(engine) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int col = index.column();
    const int tickColumn = engine_.info().tickColumn;
    // Whichever of columns 5 and 6 is not the tick column gets the arrow: a tick column of 5 puts
    // the arrow in 6, and any other value puts it in 5.
    const int arrowColumn = tickColumn == 5 ? 6 : 5;
    p->save();
    // The base paint is never called, so the text refresh() writes into column 5 is not drawn; the
    // cell shows only white and its icon.
    p->fillRect(option.rect, Qt::white);
    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    // The size check leaves rows past the end of enabledFlags() without a tick rather than
    // indexing past the vector.
    if (col == tickColumn && row < static_cast<int>(engine_.enabledFlags().size()) && engine_.enabledFlags()[row]) {
      p->setPen(QPen(QColor(0, 140, 0), 2));
      p->drawLine(r.left() + 1, r.center().y(), r.left() + r.width() / 3, r.bottom() - 1);
      p->drawLine(r.left() + r.width() / 3, r.bottom() - 1, r.right(), r.top() + 1);
    } else if (col == arrowColumn && row == engine_.activeChannel()) {
      p->setPen(Qt::NoPen);
      p->setBrush(QColor(0, 0, 160));
      const QPoint pts[3] = {{r.left() + 2, r.top() + 1}, {r.right(), r.center().y()}, {r.left() + 2, r.bottom() - 1}};
      p->drawPolygon(pts, 3);
    }
    p->restore();
  }

 private:
  DeviceEngine& engine_;
};

class UnitsDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(p, option, index);
    // The small selector mark: 30 pixels from the right edge, 3 down.
    const QRect r = option.rect;
    const int x = r.right() - 30, y = r.top() + 3;
    p->save();
    p->setPen(Qt::darkGray);
    p->drawRect(x, y, 10, 10);
    p->drawLine(x + 2, y + 4, x + 5, y + 7);
    p->drawLine(x + 5, y + 7, x + 8, y + 4);
    p->restore();
  }
};

}  // namespace

ChannelGrid::ChannelGrid(DeviceEngine& engine, QWidget* parent) : QTableWidget(parent), engine_(engine) {
  setColumnCount(7);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  verticalHeader()->hide();
  setItemDelegateForColumn(5, new IconColumnDelegate(engine_, this));
  setItemDelegateForColumn(6, new IconColumnDelegate(engine_, this));
  if (engine_.info().selectableUnits) setItemDelegateForColumn(2, new UnitsDelegate(this));
  setWordWrap(false);
  // Column widths from the font, so times and dates never wrap whatever the desktop's font.
  const QFontMetrics fm(font());
  const int pad = 12;
  setColumnWidth(0, fm.horizontalAdvance("Chan 10") + pad);
  setColumnWidth(1, fm.horizontalAdvance("-1000.0000") + pad);
  // The 16 extra pixels leave room for the selector mark that UnitsDelegate draws near the right
  // edge of the units cell.
  setColumnWidth(2, fm.horizontalAdvance("Probe") + pad + (engine_.info().selectableUnits ? 16 : 0));
  setColumnWidth(3, fm.horizontalAdvance("00:00:00") + pad);
  setColumnWidth(4, fm.horizontalAdvance("00/00/0000") + pad);
  setColumnWidth(5, kIconWidth + 4);
  setColumnWidth(6, kIconWidth + 4);
  refresh();
}

void ChannelGrid::refresh() {
  QStringList headers{""};
  // Captions 1 to 4 head the text columns; columns 0, 5 and 6 get empty headers.
  for (int i = 1; i <= 4; ++i) headers << QString::fromLatin1(PropertyCaption(i).c_str());
  headers << "" << "";
  // Replacing the header items at every reading would relayout the header each time.
  if (headers != shownHeaders_) {
    setHorizontalHeaderLabels(headers);
    shownHeaders_ = headers;
  }
  const auto& rows = engine_.rows();
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const ChannelRow& row = rows[r];
    // cells holds six sources, so column 6 has none and the loop below gives it empty text.
    const std::string* cells[] = {&row.name, &row.value, &row.units, &row.time, &row.date, &row.enabled};
    for (int c = 0; c < 7; ++c) {
      QTableWidgetItem* item = this->item(r, c);
      // Items are created once per cell and only retitled afterwards, so repeated refreshes reuse
      // the same items.
      if (!item) {
        item = new QTableWidgetItem;
        setItem(r, c, item);
      }
      item->setText(c < 6 ? QString::fromLatin1(cells[c]->c_str()) : QString());
    }
  }
  viewport()->update();
}

void ChannelGrid::mousePressEvent(QMouseEvent* event) {
  // Shift plus a left click anywhere asks for the communications page and skips the base handling,
  // so it never also counts as a tick press.
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
    emit commsRequested();
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && index.column() == engine_.info().tickColumn) emit tickPressed(index.row());
  QTableWidget::mousePressEvent(event);
}

void ChannelGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) {
    // A release on column 2 asks for units only when the instrument has selectable units. A
    // release on row 0's value asks for a setpoint only when the instrument provides one.
    if (index.column() == 2 && engine_.info().selectableUnits) emit unitsReleased(index.row());
    if (index.column() == 1 && index.row() == 0 && engine_.info().setpointProvider) emit valueReleased(index.row());
  }
  QTableWidget::mouseReleaseEvent(event);
}

}  // namespace vantrel
