#pragma once
// Runs a DeviceEngine from the Qt event loop: the poll timer at the instrument's interval and a
// single-shot timer for the engine's scheduled sends. Used by the device windows and vantrel-cli.
#include <QObject>
#include <QTimer>
#include <memory>

#include "devices/framework/clock.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/qt/qt_serial_port.h"

namespace vantrel {

class EngineDriver final : public QObject, private EngineListener {
  Q_OBJECT
 public:
  // Takes the instrument; owns a QtSerialPort (or uses `port` when given, for tests).
  EngineDriver(std::unique_ptr<Instrument> instrument, const std::string& portName,
               QObject* parent = nullptr, SerialPort* port = nullptr);
  ~EngineDriver() override;

  DeviceEngine& engine() { return *engine_; }
  const DeviceEngine& engine() const { return *engine_; }

 signals:
  void rowsUpdated();
  void published(int row);
  void historyUpdated();
  void logUpdated();
  void statusUpdated();
  void replyReceived(const QString& reply);
  // Polling started or stopped.
  void pollingChanged();
  // The engine went silent, heard a good reply again, or began or ended reopening its port.
  void silenceUpdated();

 private:
  void rowsChanged() override { emit rowsUpdated(); }
  void readingPublished(int row) override { emit published(row); }
  void historyShifted() override { emit historyUpdated(); }
  void logChanged() override { emit logUpdated(); }
  void statusChanged() override { emit statusUpdated(); }
  void replyShown(const std::string& reply) override {
    emit replyReceived(QString::fromLatin1(reply.data(), static_cast<qsizetype>(reply.size())));
  }
  void timerChanged() override;
  void silenceChanged() override { emit silenceUpdated(); }

  SystemClock clock_;
  std::unique_ptr<SerialPort> ownPort_;
  std::unique_ptr<DeviceEngine> engine_;
  QTimer poll_;
  QTimer actions_;
  bool polling_ = false;
};

}  // namespace vantrel
