#include "datalogger/qt/datalogger_window.h"

// The "Current Interface Data" page's side of the window: which device windows feed the channel
// table, their rebuilds, refusals and the set-point hand-over.

#include <QEvent>

#include "base/app_state.h"
#include "base/qt/coalesced_refresh.h"
#include "base/qt/message_boxes.h"
#include "datalogger/device_kinds.h"
#include "datalogger/engine_channel_source.h"
#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/latin1_text.h"
#include "datalogger/qt/receiver_channel_source.h"
#include "devices/framework/qt/device_window.h"
#include "link/qt/receiver_window.h"

namespace vantrel {

using datalogger_qt::bytes;
using datalogger_qt::captionText;
using datalogger_qt::latin1;
using datalogger_qt::messageText;

// ---------------------------------------------------------------------------------------------
// Device windows.

std::vector<DeviceWindow*> TDataloggerWindow::deviceWindows() const {
  std::vector<DeviceWindow*> all;
  if (options_.deviceWindows) all = options_.deviceWindows();
  else for (DeviceWindow* w : DeviceWindow::all()) all.push_back(w);
  std::erase_if(all, [this](DeviceWindow* w) { return !w || closing_.contains(w); });
  return all;
}

void TDataloggerWindow::trackDeviceWindows() {
  for (DeviceWindow* window : deviceWindows()) {
    if (tracked_.contains(window)) continue;
    tracked_.insert(window);
    connect(window, &DeviceWindow::readingPublished, this, [this] { rebuildSoon_->request(); });
    connect(window, &DeviceWindow::closing, this, [this, window] {
      // Its rows leave the table at once; the window itself goes a little later.
      closing_.insert(window);
      sources_.erase(window);
      shownRefusals_.erase(window);
      RefreshChannelTable();
    });
    connect(window, &QObject::destroyed, this, [this, window] {
      tracked_.remove(window);
      closing_.remove(window);
      sources_.erase(window);
      shownRefusals_.erase(window);
    });
  }
}

bool TDataloggerWindow::eventFilter(QObject* watched, QEvent* event) {
  // A child window joined the main window: a device window among them is watched from now on.
  if (event->type() == QEvent::ChildAdded) QTimer::singleShot(0, this, [this] { trackDeviceWindows(); });
  return QWidget::eventFilter(watched, event);
}

void TDataloggerWindow::RefreshChannelTable() {
  if (appState().ClosingFlag || refreshing_) return;
  refreshing_ = true;
  rebuildSoon_->cancel();
  trackDeviceWindows();
  std::vector<ChannelSource*> sources;
  for (DeviceWindow* window : deviceWindows()) {
    std::unique_ptr<EngineChannelSource>& source = sources_[window];
    if (!source)
      source = std::make_unique<EngineChannelSource>(window->engine(), window->deviceNumber(),
                                                     bytes(window->windowClass()), bytes(window->portName()),
                                                     bytes(window->caption()));
    sources.push_back(source.get());
  }
  // Link receivers offer the rows another copy serves.
  std::vector<std::unique_ptr<ReceiverChannelSource>> receivers;
  for (TCorvellReceiverWindow* receiver : TCorvellReceiverWindow::all())
    sources.push_back(receivers.emplace_back(std::make_unique<ReceiverChannelSource>(*receiver)).get());
  datalogger_->RefreshChannelTable(sources);
  refreshing_ = false;
  showRefusals();
}

void TDataloggerWindow::showRefusals() {
  // A set-point the source refuses (out of its range) is named in the status panel, once per
  // refusal: rebuilds follow the readings all the time and never open a box.
  for (auto& [window, source] : sources_) {
    std::string& shown = shownRefusals_[window];
    if (source->lastRefusal() == shown) continue;
    shown = source->lastRefusal();
    if (!shown.empty()) showStatus(window->caption() + QStringLiteral(": ") + latin1(shown));
  }
}

DeviceWindow* TDataloggerWindow::setpointProvider() const {
  const int device = datalogger_->setpointDeviceNumber();
  if (device == 0) return nullptr;
  for (DeviceWindow* window : deviceWindows())
    if (window->deviceNumber() == device) return window;
  return nullptr;
}

void TDataloggerWindow::setpointSent(DeviceWindow* window, double value) {
  if (!window || window != setpointProvider()) return;
  datalogger_->setCurrentSetpoint(value);
  showState();
}

}  // namespace vantrel
