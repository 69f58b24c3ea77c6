/*
 * Builds the text shown when a serial port fails to open. openFailureText maps an open result code
 * to a fixed sentence, and openFailureMessage adds the port name and the system's reason to such a
 * sentence.
 */
#include "devices/framework/open_failure.h"

#include "devices/framework/serial_port.h"

namespace vantrel {

std::string openFailureText(int code) {
  switch (code) {
    case OpenInvalidIdentifier: return "The serial port identifier is invalid or unsupported.";
    case OpenAlreadyOpen: return "The serial port is already open. ";
    case OpenNotOpen: return "The serial port is not open.";
    case OpenCannotAllocateQueues: return "The function cannot allocate the queues.";
    case OpenDefaultParametersInError: return "The default parameters are in error.";
    case OpenHardwareNotAvailable: return "The hardware is not available";
    case OpenInvalidByteSize: return "The specified byte size is invalid.";
    case OpenUnsupportedBaudRate: return "The selected baud rate is unsupported.";
    // Any code not listed above gets this generic sentence.
    default: return "Cannot open serial port";
  }
}

}  // namespace vantrel

namespace vantrel {

std::string openFailureMessage(const std::string& text, const std::string& port, const std::string& reason) {
  std::string message = text + "\n\nPort: " + port;
  // An empty reason still yields a Reason line, for example "...\n\nPort: ttyS0\nReason: the
  // system gave none".
  message += "\nReason: " + (reason.empty() ? std::string("the system gave none") : reason);
  return message;
}

}  // namespace vantrel
