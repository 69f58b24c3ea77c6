#pragma once
// The one serial-port interface every poll engine talks to. The Qt implementation wraps
// QSerialPort; unit tests use an in-memory fake. Reads never block: callers read only as many
// bytes as bytesWaiting() reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

enum class Parity { None, Odd, Even };

struct SerialSettings {
  int baudRate = 9600;
  int dataBits = 8;            // 7 or 8
  Parity parity = Parity::None;
  int stopBits = 1;            // 1 or 2
  bool clearFlowControl = true;  // false: leave the port's handshake as it is
  bool raiseRts = true;
  bool raiseDtr = false;
  int queueSize = 2048;        // 0: queue sizes are not set
  bool purgeAfterSettings = false;
};

// Open failure codes a scanning window maps to its warning texts.
enum OpenResult : int {
  OpenOk = 0,
  OpenInvalidIdentifier = -1,
  OpenAlreadyOpen = -2,
  OpenNotOpen = -3,
  OpenCannotAllocateQueues = -4,
  OpenDefaultParametersInError = -5,
  OpenHardwareNotAvailable = -10,
  OpenInvalidByteSize = -11,
  OpenUnsupportedBaudRate = -12,
  OpenOtherFailure = -100,
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens for reading and writing, not shared. Returns OpenOk or a negative OpenResult.
  virtual int open(const std::string& portName) = 0;
  virtual bool isOpen() const = 0;
  // "Get settings": false when the port's current settings cannot be read; the caller then
  // leaves the settings alone.
  virtual bool readSettings() = 0;
  virtual void applySettings(const SerialSettings& settings) = 0;
  virtual void setQueueSizes(int receive, int transmit) = 0;
  virtual void raiseRts() = 0;
  virtual void raiseDtr() = 0;
  // Received bytes not yet read; never blocks.
  virtual std::size_t bytesWaiting() = 0;
  // Next received byte, or -1 when none is waiting.
  virtual int readByte() = 0;
  virtual void write(std::string_view bytes) = 0;
  virtual void purgeReceive() = 0;
  virtual void purgeTransmit() = 0;
  virtual void close() = 0;
  // The system's reason for the last failure, for the communications log ("" when none).
  virtual std::string lastErrorText() const = 0;
};

}  // namespace vantrel
