#pragma once
// The connected-devices tree on screen: a read-only, always expanded mirror of DeviceTree that
// takes drops from the device palette and reports clicks on its nodes. It decides nothing: the
// device selector validates drops and changes the model, and the view follows the model.
#include <QHash>
#include <QTreeWidget>

#include "interface/device_tree.h"

namespace vantrel {

class ConnectedDevicesView : public QTreeWidget, public TreeObserver {
  Q_OBJECT
 public:
  // Observes `tree` from now on; the owner detaches it (tree.setObserver(nullptr)) before either
  // goes.
  explicit ConnectedDevicesView(DeviceTree& tree, QWidget* parent = nullptr);

  QTreeWidgetItem* itemOf(NodeId node) const { return items_.value(node, nullptr); }
  NodeId nodeOf(const QTreeWidgetItem* item) const;
  // The node whose icon or text lies under `viewportPos`; kNoNode over empty space, including the
  // empty part of a row beside its text.
  NodeId nodeAtItem(const QPoint& viewportPos) const;
  // The middle of a node's text, in viewport coordinates.
  QPoint textCentre(NodeId node) const;
  // Marks `node` as the selected node (kNoNode: none) without reporting a click.
  void showSelected(NodeId node);
  // A node's text as the row shows it at the view's present width: a long port path keeps its
  // end, a long name its start and end (the tooltip has the whole name).
  QString shownText(NodeId node) const;
  // Node names in tree order, indented two spaces per level (what the user sees).
  QStringList outline() const;

  // TreeObserver
  void treeReset() override;
  void nodeAdded(NodeId node) override;
  void nodeRemoving(NodeId node) override;
  void nodeRenamed(NodeId node) override;

 signals:
  void nodeClicked(vantrel::NodeId node);
  // A palette icon carrying `catalogueName` was dropped on the icon or text of `target`.
  void paletteDropped(vantrel::NodeId target, const QString& catalogueName);
  void hovered();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QTreeWidgetItem* makeItem(const TreeNode& node);
  QRect itemArea(const QTreeWidgetItem* item) const;

  DeviceTree& tree_;
  QHash<NodeId, QTreeWidgetItem*> items_;
};

}  // namespace vantrel
