#pragma once
// SerialPort on QSerialPort. Never blocks: bytesWaiting() takes in only what the system already
// holds, and writes are flushed without waiting.
#include <QSerialPort>

#include "devices/framework/serial_port.h"

namespace vantrel {

class QtSerialPort final : public SerialPort {
 public:
  QtSerialPort();
  ~QtSerialPort() override;

  int open(const std::string& portName) override;
  bool isOpen() const override;
  bool readSettings() override;
  void applySettings(const SerialSettings& settings) override;
  void setQueueSizes(int receive, int transmit) override;
  void raiseRts() override;
  void raiseDtr() override;
  std::size_t bytesWaiting() override;
  int readByte() override;
  void write(std::string_view bytes) override;
  void purgeReceive() override;
  void purgeTransmit() override;
  void close() override;
  std::string lastErrorText() const override { return lastError_; }

  // Maps a QSerialPort open error to the window's failure code.
  static int failureCode(QSerialPort::SerialPortError error);

 private:
  // Closes the port when the last operation showed the device is gone; true if it did.
  bool closeIfGone();

  QSerialPort port_;
  std::string lastError_;
};

}  // namespace vantrel
