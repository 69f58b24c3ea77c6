/*
 * Adapts a QTcpSocket to the serial-port interface. open parses a host:port text, starts a
 * background connect and counts the port as open at once. Reads go straight to the socket, and
 * writes are dropped until the socket reports a connection. Socket errors are caught by the
 * constructor's handler into the text that lastErrorText returns.
 */
#include "devices/framework/qt/qt_tcp_port.h"

#include "devices/framework/network_address.h"

namespace vantrel {

QtTcpPort::QtTcpPort() {
  // Runs on each socket error, so a background connect that fails after open returned OpenOk still
  // leaves its reason here.
  QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_,
                   [this](QAbstractSocket::SocketError) { lastError_ = socket_.errorString().toStdString(); });
}

QtTcpPort::~QtTcpPort() { socket_.abort(); }

int QtTcpPort::open(const std::string& text) {
  lastError_.clear();
  if (open_) return OpenAlreadyOpen;
  const auto address = parseNetworkAddress(text, 0);
  // A text that does not parse, or whose port comes out as 0, is refused.
  if (!address || address->port == 0) {
    lastError_ = "not a host:port address: " + text;
    return OpenInvalidIdentifier;
  }
  // Drops any earlier connection attempt before the new one starts.
  socket_.abort();
  socket_.connectToHost(QString::fromStdString(address->host), static_cast<quint16>(address->port));
  open_ = true;
  return OpenOk;
}

std::size_t QtTcpPort::bytesWaiting() {
  if (!open_) return 0;
  return static_cast<std::size_t>(socket_.bytesAvailable());
}

int QtTcpPort::readByte() {
  char c = 0;
  if (!open_ || !socket_.getChar(&c)) return -1;
  return static_cast<unsigned char>(c);
}

void QtTcpPort::write(std::string_view bytes) {
  if (!connected()) return;  // not yet (or no longer) connected: lost, as on a dead line
  socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  socket_.flush();
}

void QtTcpPort::purgeReceive() {
  if (open_) socket_.readAll();
}

void QtTcpPort::close() {
  socket_.abort();
  open_ = false;
}

std::string QtTcpPort::lastErrorText() const { return lastError_; }

}  // namespace vantrel
