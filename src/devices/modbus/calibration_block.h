#pragma once
// The Brenlow M-Block and N-Block: Modbus sources like the calibration bath (the N-Block adds its
// indicator at address 2 as a third row) that also carry out calibration requests. A request is a
// flag set by the block-adjustment panel or the calibration page; the block serves the flags
// after its next set-point reply, as ordinary requests of its cycle, so every request waits for
// its own checked reply (or its time-out) and a pause is a scheduled step, never a blocked window.
#include <array>
#include <string>
#include <vector>

#include "devices/modbus/modbus_source.h"

namespace vantrel::modbus {

struct BlockRequests {
  bool controller = false;   // read the serial number of address 1
  bool indicator = false;    // ... of address 2 (N-Block)
  bool writeC = false;       // write the new serial number to address 1
  bool writeI = false;       // ... to address 2 (N-Block)
  bool userCal = false;      // write the adjustment point
  bool send533 = false;      // switch adjustment on
  bool calCoeffsC = false;   // read the coefficient table of address 1
  bool calCoeffsI = false;   // ... of address 2 (wins when both are set)
};

struct CoefficientEntry {
  const char* name;
  int parameter;
};
// The fifteen controller parameters of the coefficient table, in order.
const std::array<CoefficientEntry, 15>& coefficientTable();
// The float register pair of controller parameter p: 0x8000 + 2p (modulo 65536).
std::uint16_t parameterRegister(int parameter);
// The serial number of registers 0x1000 and 0x1001: the first in decimal, the second
// zero-padded to four digits ("1234", "0078" -> "12340078").
std::string serialNumberText(std::uint16_t high, std::uint16_t low);

class CalibrationBlock final : public ModbusSource {
 public:
  static constexpr int kStepPauseMs = 200;
  static constexpr int kRegisterPoint = 533;
  static constexpr int kParameterValue = 146;
  static constexpr const char* kNoReply = "-274";

  explicit CalibrationBlock(const ModbusMember& member);

  bool hasIndicator() const { return member().indicatorAddress != 0; }

  // What the panel and the calibration page set.
  BlockRequests requests;
  std::string newSerialFirst, newSerialSecond;  // joined, they must be exactly 8 digits
  std::string pointNumber;                      // 1..5
  std::string pointValue;
  std::string pointSetpoint;

  // What goes back to them.
  std::string serialNumber;                     // the current serial-number field
  std::vector<std::string> adjustmentLog;
  // Values (formatted "0.00", or "-274" when no reply) per entry, for address 1 and address 2.
  std::array<std::array<std::string, 2>, 15> coefficients{};
  bool coefficientsShown = false;               // the "Wait......" label is hidden
  std::vector<std::array<std::string, 3>> pointTable;  // N-Block: point, set-point, value

 protected:
  void afterSetpointRead() override;

 private:
  void readSerial(int address, bool intoField);
  void writeSerial(int address);
  void writeRegister533(int address, std::uint16_t value, const std::string& shown);
  void writePointValue(int address, float value);
  void readCoefficients(int address);
  void note(const std::string& line);
  static const char* who(int address) { return address == 1 ? "Controller " : "Indicator "; }
};

}  // namespace vantrel::modbus
