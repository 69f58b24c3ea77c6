#include "link/qt/link_commands.h"

#include <QMdiSubWindow>
#include <QPointer>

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

void place(MainFormHost& host, QWidget* window, int left) {
  QMdiSubWindow* frame = host.addChild(window, window->windowTitle());
  frame->move(left, 0);
  frame->show();
}

}  // namespace

void ShowLinkReceiver(MainFormHost& host, int left, const LinkKeys& keys) {
  if (QMdiSubWindow* frame = existing<TCorvellReceiverWindow>(host)) return frame->showNormal();
  place(host, new TCorvellReceiverWindow(&host, nextDeviceNumber(host), keys), left);
}

void ShowLinkTransmitter(MainFormHost& host, int left, const LinkKeys& keys) {
  if (QMdiSubWindow* frame = existing<TCorvellTransmitterWindow>(host)) return frame->showNormal();
  QPointer<QWidget> main = host.hostWidget();
  new LinkServerProbe(keys, [&host, main, left, keys](bool found, const QString& caption) {
    if (!main) return;
    if (found) {
      messageBoxes().warning(main, caption + QStringLiteral(" is already running."));
      return;
    }
    if (existing<TCorvellTransmitterWindow>(host)) return;  // a second click while asking
    if (!messageBoxes().confirm(main, QStringLiteral("Only one server instance is permitted, do you wish to continue ?")))
      return;
    auto* window = new TCorvellTransmitterWindow(&host, nextDeviceNumber(host), keys);
    place(host, window, left);
    if (!window->openError().isEmpty()) messageBoxes().warning(main, window->openError());
  }, host.hostWidget());
}

}  // namespace vantrel
