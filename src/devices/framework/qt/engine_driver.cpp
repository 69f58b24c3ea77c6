/*
 * Wraps a DeviceEngine in a QObject that forwards its listener callbacks as signals and drives it
 * with two Qt timers: a repeating poll timer calling tick() and a single-shot timer calling
 * runDueActions(). The engine reports timing changes through timerChanged, which brings both
 * timers in line with its state.
 */
#include "devices/framework/qt/engine_driver.h"

#include "devices/framework/qt/qt_tcp_port.h"

namespace vantrel {

EngineDriver::EngineDriver(std::unique_ptr<Instrument> instrument, const std::string& portName,
                           QObject* parent, SerialPort* port)
    : QObject(parent) {
  // Without a given port, a networked instrument gets a TCP port and any other a serial one, owned
  // by the driver.
  if (!port) {
    if (instrument->info().networked) ownPort_ = std::make_unique<QtTcpPort>();
    else ownPort_ = std::make_unique<QtSerialPort>();
    port = ownPort_.get();
  }
  engine_ = std::make_unique<DeviceEngine>(std::move(instrument), *port, clock_);
  engine_->setPortName(portName);
  engine_->setListener(this);
  actions_.setSingleShot(true);
  connect(&poll_, &QTimer::timeout, this, [this] { engine_->tick(); });
  connect(&actions_, &QTimer::timeout, this, [this] { engine_->runDueActions(); });
}

EngineDriver::~EngineDriver() {
  // Detaching first keeps anything close() reports from reaching this object while it is
  // destroyed.
  engine_->setListener(nullptr);
  engine_->close();
}

void EngineDriver::timerChanged() {
  // A zero or negative interval becomes 1 ms.
  const int interval = std::max(engine_->timerIntervalMs(), 1);
  if (engine_->timerEnabled()) {
    // Restarting only when needed keeps a running poll from being reset on every call.
    if (!poll_.isActive() || poll_.interval() != interval) poll_.start(interval);
  } else {
    poll_.stop();
  }
  // No pending action stops the single-shot timer.
  if (auto due = engine_->msUntilNextAction()) actions_.start(static_cast<int>(*due));
  else actions_.stop();
  // pollingChanged fires only on a transition.
  if (engine_->timerEnabled() != polling_) {
    polling_ = engine_->timerEnabled();
    emit pollingChanged();
  }
}

}  // namespace vantrel
