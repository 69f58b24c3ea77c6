#pragma once
// The port interface on a TCP connection, so the same engine drives a networked instrument. open()
// takes "host:port" and connects in the background; the port counts as open from then until
// close(), so a dropped connection shows as silence (the instrument's own time-out reconnects
// through Start) rather than as an unplugged adapter.
#include <QTcpSocket>

#include "devices/framework/serial_port.h"

namespace vantrel {

class QtTcpPort final : public SerialPort {
 public:
  QtTcpPort();
  ~QtTcpPort() override;

  int open(const std::string& address) override;
  bool isOpen() const override { return open_; }
  bool readSettings() override { return open_; }
  void applySettings(const SerialSettings&) override {}
  void setQueueSizes(int, int) override {}
  void raiseRts() override {}
  void raiseDtr() override {}
  std::size_t bytesWaiting() override;
  int readByte() override;
  void write(std::string_view bytes) override;
  void purgeReceive() override;
  void purgeTransmit() override {}
  void close() override;
  std::string lastErrorText() const override;

  bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

 private:
  QTcpSocket socket_;
  bool open_ = false;
  std::string lastError_;
};

}  // namespace vantrel
