/*
 * Adapts QSerialPort to the SerialPort interface without blocking: reads and purges first pull in
 * what the system already holds with a zero-timeout wait. After reading or writing, closeIfGone
 * closes the port on a read or resource error, so isOpen reports false until open is called again.
 * lastErrorText keeps the latest error text and is reset by each open.
 */
#include "devices/framework/qt/qt_serial_port.h"

namespace vantrel {

QtSerialPort::QtSerialPort() = default;

QtSerialPort::~QtSerialPort() {
  if (port_.isOpen()) port_.close();
}

int QtSerialPort::failureCode(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError: return OpenInvalidIdentifier;
    case QSerialPort::PermissionError: return OpenAlreadyOpen;  // busy or not ours
    case QSerialPort::OpenError: return OpenAlreadyOpen;
    case QSerialPort::ResourceError: return OpenHardwareNotAvailable;
    case QSerialPort::UnsupportedOperationError: return OpenDefaultParametersInError;
    default: return OpenOtherFailure;
  }
}

int QtSerialPort::open(const std::string& portName) {
  lastError_.clear();
  // An open port is refused, not reopened under the new name.
  if (port_.isOpen()) return OpenAlreadyOpen;
  port_.setPortName(QString::fromLocal8Bit(portName.c_str()));
  if (port_.open(QIODevice::ReadWrite)) return OpenOk;
  const auto error = port_.error();
  lastError_ = port_.errorString().toStdString();
  // The hint changes only the text; the returned code still comes from failureCode.
  if (error == QSerialPort::PermissionError)
    lastError_ += " (the port may be in use, or your user is not in the 'dialout' group)";
  // Cleared so closeIfGone does not later take the open failure for a lost device.
  port_.clearError();
  return failureCode(error);
}

bool QtSerialPort::isOpen() const { return port_.isOpen(); }

bool QtSerialPort::readSettings() { return port_.isOpen(); }

void QtSerialPort::applySettings(const SerialSettings& s) {
  port_.setBaudRate(s.baudRate);
  // Only 7 selects seven data bits; any other value gives eight, and likewise only 2 gives two
  // stop bits.
  port_.setDataBits(s.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
  port_.setParity(s.parity == Parity::Odd    ? QSerialPort::OddParity
                  : s.parity == Parity::Even ? QSerialPort::EvenParity
                                             : QSerialPort::NoParity);
  port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  // Flow control is left as it is unless the settings ask to clear it.
  if (s.clearFlowControl) port_.setFlowControl(QSerialPort::NoFlowControl);
}

void QtSerialPort::setQueueSizes(int receive, int) {
  // QSerialPort grows its own queue; a cap would drop bytes, so only an unbounded buffer is kept.
  (void)receive;
}

void QtSerialPort::raiseRts() {
  // QSerialPort does not let RTS be set under hardware flow control, so it is left alone then.
  if (port_.flowControl() != QSerialPort::HardwareControl) port_.setRequestToSend(true);
}

void QtSerialPort::raiseDtr() { port_.setDataTerminalReady(true); }

std::size_t QtSerialPort::bytesWaiting() {
  if (!port_.isOpen()) return 0;
  // Take in what the system already holds without waiting for the event loop.
  port_.waitForReadyRead(0);
  // A lost device reports no bytes, with the port already closed.
  if (closeIfGone()) return 0;
  return static_cast<std::size_t>(port_.bytesAvailable());
}

int QtSerialPort::readByte() {
  char c;
  // Returns -1 when nothing was read, else the byte as 0 to 255, so a 0xFF byte is never confused
  // with -1.
  if (port_.read(&c, 1) != 1) return -1;
  return static_cast<unsigned char>(c);
}

void QtSerialPort::write(std::string_view bytes) {
  if (!port_.isOpen()) return;
  port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  port_.flush();
  closeIfGone();
}

bool QtSerialPort::closeIfGone() {
  const auto error = port_.error();
  // A timeout from the zero wait only means nothing arrived, so it is cleared like no error.
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) {
    port_.clearError();
    return false;
  }
  // A read or resource error on a serial line means the device went away (adapter unplugged,
  // far end hung up): the port is useless until it is opened again.
  const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
  // Other errors are recorded and cleared but leave the port open.
  lastError_ = port_.errorString().toStdString();
  port_.clearError();
  if (gone) port_.close();
  return gone;
}

void QtSerialPort::purgeReceive() {
  if (!port_.isOpen()) return;
  port_.waitForReadyRead(0);
  // Clears both what the system holds and what QSerialPort already buffered, then drops any error
  // the purge raised.
  port_.clear(QSerialPort::Input);
  port_.readAll();
  port_.clearError();
}

void QtSerialPort::purgeTransmit() {
  if (port_.isOpen()) port_.clear(QSerialPort::Output);
}

void QtSerialPort::close() {
  if (port_.isOpen()) port_.close();
}

}  // namespace vantrel
