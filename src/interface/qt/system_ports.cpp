/*
 * Walks Qt's list of available serial ports and turns each one, in the system's order, into the
 * name the serial layer opens.
 */
#include "interface/qt/system_ports.h"

#include <QSerialPortInfo>

namespace vantrel {

std::vector<std::string> systemSerialPortNames() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    names.push_back(info.portName().toUpper().toStdString());
#else
    names.push_back(info.systemLocation().toLocal8Bit().toStdString());
#endif
  }
  return names;
}

}  // namespace vantrel
