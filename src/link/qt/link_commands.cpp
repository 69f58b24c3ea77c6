#include "link/qt/link_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

#include "base/qt/main_form_host.h"
#include "base/qt/message_boxes.h"
#include "link/qt/receiver_window.h"
#include "link/qt/transmitter_window.h"

namespace vantrel {

namespace {

template <class Window>
QMdiSubWindow* existing(MainFormHost& host) {
  for (QMdiSubWindow* child : host.childWindows())
    if (qobject_cast<Window*>(child->widget())) return child;
  return nullptr;
}

// The window's device number is the count of child windows once it is among them.
int nextDeviceNumber(MainFormHost& host) { return static_cast<int>(host.childWindows().size()) + 1; }

// In front of every other child window, active and with the keyboard focus: the device
// selector and the full-area windows cover the link windows whenever their own views are shown.
void bringForward(QMdiSubWindow* frame) {
  if (frame->isMinimized() || frame->isHidden()) frame->showNormal();
  frame->raise();
  if (QMdiArea* area = frame->mdiArea()) {
    // Within the area, however small the main window has become: no part out of reach.
    const QSize room = area->viewport()->size();
    if (frame->y() + frame->height() > room.height())
      frame->setGeometry(frame->x(), 0, frame->width(), std::max(room.height(), frame->minimumSizeHint().height()));
    if (frame->x() + frame->width() > room.width()) frame->move(std::max(0, room.width() - frame->width()), frame->y());
    area->setActiveSubWindow(frame);
  }
  if (QWidget* window = frame->widget()) window->setFocus(Qt::OtherFocusReason);
}

void place(MainFormHost& host, QWidget* window, int left) {
  QMdiSubWindow* frame = host.addChild(window, window->windowTitle());
  frame->move(left, 0);
  frame->show();
  bringForward(frame);
}

}  // namespace

void ShowLinkReceiver(MainFormHost& host, int left, const LinkKeys& keys) {
  if (QMdiSubWindow* frame = existing<TCorvellReceiverWindow>(host)) return bringForward(frame);
  place(host, new TCorvellReceiverWindow(&host, nextDeviceNumber(host), keys), left);
}

void ShowLinkTransmitter(MainFormHost& host, int left, const LinkKeys& keys) {
  if (QMdiSubWindow* frame = existing<TCorvellTransmitterWindow>(host)) return bringForward(frame);
  QPointer<QWidget> main = host.hostWidget();
  new LinkServerProbe(keys, [&host, main, left, keys](bool found, const QString& caption) {
    if (!main) return;
    if (found) {
      messageBoxes().warning(main, caption + QStringLiteral(" is already running."));
      return;
    }
    if (QMdiSubWindow* frame = existing<TCorvellTransmitterWindow>(host)) return bringForward(frame);  // clicked again while asking
    if (!messageBoxes().confirm(main, QStringLiteral("Only one server instance is permitted, do you wish to continue ?")))
      return;
    auto* window = new TCorvellTransmitterWindow(&host, nextDeviceNumber(host), keys);
    place(host, window, left);
    if (!window->openError().isEmpty()) messageBoxes().warning(main, window->openError());
  }, host.hostWidget());
}

}  // namespace vantrel
