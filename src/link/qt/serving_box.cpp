#include "link/qt/serving_box.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "base/app_state.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "link/channel_grid_cells.h"
#include "link/qt/link_window_parts.h"
#include "link/qt/transmitter_window.h"
#include "link/serving_devices.h"

namespace vantrel {

ServingBox* ServingBox::createFor(const QString& windowClass, QWidget* deviceWindow) {
  // ServingOption gives -1 for a window class with no link entry, so such a window gets no box and
  // the factory returns nullptr.
  const int option = ServingOption(latin1Bytes(windowClass));
  return option < 0 ? nullptr : new ServingBox(option, deviceWindow);
}

ServingBox::ServingBox(int option, QWidget* deviceWindow)
    : QCheckBox(QStringLiteral("I am the server"), deviceWindow), option_(option), deviceWindow_(deviceWindow) {
  setObjectName(QStringLiteral("ServerBox"));
  // Visibility is set only once, here; feed reads the mode again on each reading.
  setVisible(appState().CalibrationServiceMode);
}

void ServingBox::feed(const LinkGrid& grid) {
  if (!appState().CalibrationServiceMode) return;
  QMdiArea* area = childAreaOf(deviceWindow_);
  if (!area) return;
  // A sub-window is matched by its title first, then by widget type; one with the transmitter
  // title but another widget is skipped.
  for (QMdiSubWindow* child : area->subWindowList())
    if (child->windowTitle() == QString::fromLatin1(kTransmitterCaption))
      if (auto* transmitter = qobject_cast<TCorvellTransmitterWindow*>(child->widget()))
        transmitter->feedFromDevice(option_, isChecked(), grid);
}

void registerServingBox() {
  registerDeviceWindowPart("ServerBox", [](DeviceWindow& window) -> QWidget* {
    ServingBox* box = ServingBox::createFor(window.windowClass(), &window);
    // Connected while the window is built, so the box is fed before anyone else hears of the reading.
    if (box)
      QObject::connect(&window, &DeviceWindow::readingPublished, box,
                       [box](DeviceWindow* source) { box->feed(ChannelGridCells(source->channelRows())); });
    return box;
  });
}

}  // namespace vantrel
