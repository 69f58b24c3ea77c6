#include "viewer/qt/record_tabs.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <algorithm>

namespace vantrel {

namespace {

// Uniform item sizes take the first tab's size for every tab; each tab is as wide as the widest
// caption instead, so that a longer caption ("25.000  (Skipped)") is shown whole.
class TabSizes : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize size;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size; }
};

}  // namespace

RecordTabs::RecordTabs(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
  setModel(model_);
  setItemDelegate(new TabSizes(this));
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setStyleSheet(QStringLiteral(
      "QListView::item { border: 1px solid gray; border-top: none; border-bottom-left-radius: 4px;"
      " border-bottom-right-radius: 4px; background: palette(button); }"
      "QListView::item:selected { background: palette(base); color: palette(text); font-weight: bold; }"));
  const int rowHeight = fontMetrics().height() + 8;
  setFixedHeight(rowHeight + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth());
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (!quiet_) emit currentChanged(index.isValid() ? index.row() : -1);
  });
}

void RecordTabs::setTabs(const QStringList& captions, int current) {
  quiet_ = true;
  // Every tab as wide as the widest caption: one measure per caption, no per-tab layout.
  int widest = 0;
  const QFontMetrics metrics(font());
  for (const QString& caption : captions) widest = std::max(widest, metrics.horizontalAdvance(caption));
  // Selected tabs are bold: measured bold, every caption fits whichever is chosen.
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  for (const QString& caption : captions) widest = std::max(widest, boldMetrics.horizontalAdvance(caption));
  static_cast<TabSizes*>(itemDelegate())->size = QSize(widest + 16, metrics.height() + 8);
  setGridSize(QSize(widest + 20, metrics.height() + 8));
  model_->setStringList(captions);
  if (current >= 0 && current < captions.size()) {
    const QModelIndex index = model_->index(current);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
  }
  quiet_ = false;
}

void RecordTabs::clear() { setTabs({}, -1); }

int RecordTabs::count() const { return model_->rowCount(); }

QString RecordTabs::tabText(int index) const { return model_->index(index).data().toString(); }

int RecordTabs::currentIndex() const {
  const QModelIndex index = selectionModel()->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void RecordTabs::setCurrentIndex(int index) {
  if (index < 0 || index >= count()) return;
  selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

}  // namespace vantrel
