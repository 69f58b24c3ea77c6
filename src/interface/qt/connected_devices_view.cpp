/*
 * Shows the device tree model in a one-column Qt tree widget and turns clicks and palette drops
 * into signals. The view registers itself as the model's observer and keeps items_, a map from
 * node id to item, in step through treeReset, nodeAdded, nodeRemoving and nodeRenamed. Each item
 * also holds its node id in kNodeRole, so lookups go both ways. A delegate elides long names by
 * kind of node. Drops are hit-tested against the icon-and-text area of a row only, so a drop
 * beside a name finds no node.
 */
#include "interface/qt/connected_devices_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "interface/qt/device_palette.h"
#include "interface/qt/palette_icons.h"

namespace vantrel {
namespace {

// Where each item keeps its node id, read back by nodeOf.
constexpr int kNodeRole = Qt::UserRole + 1;
// Where each item keeps its Qt::TextElideMode as an int, read by the delegate.
constexpr int kElideRole = Qt::UserRole + 2;

// A narrow tree cannot show long names whole. Port paths keep their end ("…/by-id/…-port0",
// "…/ttyUSB1"), the part that tells ports apart; device names keep their start and end, since
// every catalogue name of a maker starts alike. The tooltip has the whole name.
class ElidingDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A public way into the protected initStyleOption, so shownText can prepare a row's option the
  // way painting does.
  void prepare(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant mode = index.data(kElideRole);
    // Items without the role keep the mode the base class set.
    if (mode.isValid()) option->textElideMode = static_cast<Qt::TextElideMode>(mode.toInt());
  }
};

Qt::TextElideMode elideModeOf(NodeKind kind) { return kind == NodeKind::Port ? Qt::ElideLeft : Qt::ElideMiddle; }

QString toolTipOf(const TreeNode& node) {
  // The name is taken as Latin-1 and the hint in the local 8-bit encoding; a node with an empty
  // hint shows only its name.
  const QString name = QString::fromLatin1(node.name.c_str());
  return node.hint.empty() ? name : name + QLatin1Char('\n') + QString::fromLocal8Bit(node.hint.c_str());
}
// Space the style leaves between the icon and the text, and after the text.
constexpr int kDecorationGap = 6;

}  // namespace

ConnectedDevicesView::ConnectedDevicesView(DeviceTree& tree, QWidget* parent) : QTreeWidget(parent), tree_(tree) {
  setObjectName(QStringLiteral("ConnectedDevicesTree"));
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The user cannot collapse rows; every change calls expandAll, so the whole tree stays open.
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setRootIsDecorated(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  // The tree takes drops but never starts a drag. The drop indicator is off because dropEvent
  // picks the target node itself.
  setDragDropMode(QAbstractItemView::DropOnly);
  setMouseTracking(true);
  setIconSize(QSize(16, 16));
  setIndentation(14);  // room for the names in a narrow tree
  // The view is the delegate's parent and so owns it.
  setItemDelegate(new ElidingDelegate(this));
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(true);
  // A click on an item without a node id emits nothing.
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const NodeId node = nodeOf(item);
    if (node != kNoNode) emit nodeClicked(node);
  });
  // Registering and then building makes the items match the model from the start; later changes
  // arrive through the observer calls.
  tree_.setObserver(this);
  treeReset();
}

NodeId ConnectedDevicesView::nodeOf(const QTreeWidgetItem* item) const {
  if (!item) return kNoNode;
  const QVariant v = item->data(0, kNodeRole);
  // An item without the role gives kNoNode.
  return v.isValid() ? v.toInt() : kNoNode;
}

QTreeWidgetItem* ConnectedDevicesView::makeItem(const TreeNode& node) {
  auto* item = new QTreeWidgetItem(QStringList{QString::fromLatin1(node.name.c_str())});
  item->setData(0, kNodeRole, node.id);
  item->setIcon(0, QIcon(treeIcon(node.icon)));
  item->setToolTip(0, toolTipOf(node));
  item->setData(0, kElideRole, static_cast<int>(elideModeOf(node.kind)));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
  // Every item made is entered in items_, which itemOf reads, so removal must drop the entry too,
  // as nodeRemoving does.
  items_.insert(node.id, item);
  return item;
}

void ConnectedDevicesView::treeReset() {
  clear();
  items_.clear();
  // Depth first, so every parent's item exists before its children's.
  for (NodeId id : tree_.treeOrder()) {
    const TreeNode* node = tree_.node(id);
    QTreeWidgetItem* item = makeItem(*node);
    // A node whose parent has no item becomes a top-level item.
    if (QTreeWidgetItem* parent = itemOf(node->parent)) parent->addChild(item);
    else addTopLevelItem(item);
  }
  expandAll();
}

void ConnectedDevicesView::nodeAdded(NodeId id) {
  const TreeNode* node = tree_.node(id);
  if (!node) return;
  QTreeWidgetItem* item = makeItem(*node);
  if (QTreeWidgetItem* parent = itemOf(node->parent)) {
    parent->addChild(item);
    parent->setExpanded(true);
  } else {
    addTopLevelItem(item);
  }
  expandAll();
}

void ConnectedDevicesView::nodeRemoving(NodeId id) {
  // The item is taken before its map entries go. Deleting it also deletes its child items, so only
  // the map needs the walk below.
  QTreeWidgetItem* item = itemOf(id);
  // The node's subtree is still in the model: forget every item of it.
  std::vector<NodeId> stack{id};
  while (!stack.empty()) {
    const NodeId cur = stack.back();
    stack.pop_back();
    items_.remove(cur);
    if (const TreeNode* n = tree_.node(cur))
      for (NodeId c : n->children) stack.push_back(c);
  }
  // Deleting a null item does nothing, so an unknown node only clears map entries.
  delete item;
}

void ConnectedDevicesView::nodeRenamed(NodeId id) {
  if (QTreeWidgetItem* item = itemOf(id))
    if (const TreeNode* node = tree_.node(id)) {
      item->setText(0, QString::fromLatin1(node->name.c_str()));
      item->setToolTip(0, toolTipOf(*node));
    }
}

QRect ConnectedDevicesView::itemArea(const QTreeWidgetItem* item) const {
  const QRect row = visualItemRect(item);
  // Icon, gap, text, gap: a 16-pixel icon and 80 pixels of text give 108, capped at the row's
  // width.
  const int width = iconSize().width() + kDecorationGap + fontMetrics().horizontalAdvance(item->text(0)) + kDecorationGap;
  return QRect(row.left(), row.top(), std::min(width, row.width()), row.height());
}

NodeId ConnectedDevicesView::nodeAtItem(const QPoint& viewportPos) const {
  const QTreeWidgetItem* item = itemAt(viewportPos);
  // A point right of the name on the same row finds no node, although itemAt finds the item.
  if (!item || !itemArea(item).contains(viewportPos)) return kNoNode;
  return nodeOf(item);
}

QPoint ConnectedDevicesView::textCentre(NodeId node) const {
  const QTreeWidgetItem* item = itemOf(node);
  // A node without an item gives the point (0, 0).
  if (!item) return {};
  const QRect area = itemArea(item);
  // The midpoint between the text's start and the area's right edge, which includes the trailing
  // gap.
  const int textLeft = area.left() + iconSize().width() + kDecorationGap;
  return QPoint((textLeft + area.right()) / 2, area.center().y());
}

void ConnectedDevicesView::showSelected(NodeId node) {
  // Signals are blocked so that a selection set by the program is not reported back as a click.
  const QSignalBlocker block(this);
  QTreeWidgetItem* item = itemOf(node);
  setCurrentItem(item);
  // With no item, the old selection is cleared explicitly.
  if (!item) clearSelection();
}

QString ConnectedDevicesView::shownText(NodeId node) const {
  const QTreeWidgetItem* item = itemOf(node);
  // Empty when the node has no item or another delegate was set.
  const auto* delegate = dynamic_cast<const ElidingDelegate*>(itemDelegate());
  if (!item || !delegate) return {};
  const QModelIndex index = indexFromItem(item);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  delegate->prepare(&option, index);
  // As the style lays out and elides the text of a row.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
  // The text as the row shows it: elided with the item's own mode to the text rectangle less a
  // margin on each side.
  return option.fontMetrics.elidedText(option.text, option.textElideMode, text.width() - 2 * margin);
}

QStringList ConnectedDevicesView::outline() const {
  QStringList out;
  // Each row is indented two spaces per level, so a device under a port reads as its name after
  // two spaces.
  std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
    out.append(QString(2 * depth, ' ') + item->text(0));
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
  };
  for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i), 0);
  return out;
}

// Every palette drag is welcome over the tree; the drop decides.
void ConnectedDevicesView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(DevicePalette::mimeType())) event->acceptProposedAction();
  else event->ignore();
}

void ConnectedDevicesView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(DevicePalette::mimeType())) event->acceptProposedAction();
  else event->ignore();
}

void ConnectedDevicesView::dropEvent(QDropEvent* event) {
  const std::string name = DevicePalette::draggedName(event->mimeData());
  // Data that carries no name is refused.
  if (name.empty()) {
    event->ignore();
    return;
  }
  // Accepted before the hit test, so a drop beside the nodes still ends the drag as accepted, yet
  // nothing is added.
  event->acceptProposedAction();
  const NodeId target = nodeAtItem(event->position().toPoint());
  if (target == kNoNode) return;  // dropped beside the nodes: nothing happens
  emit paletteDropped(target, QString::fromLatin1(name.c_str()));
}

void ConnectedDevicesView::mouseMoveEvent(QMouseEvent* event) {
  // Emitted on every move before the base class handles it; with mouse tracking on, moves arrive
  // without a pressed button.
  emit hovered();
  QTreeWidget::mouseMoveEvent(event);
}

}  // namespace vantrel
