#pragma once
// The serial Modbus controllers, one row of data each: line settings, register map, value
// encoding, how silence is met and what each one does besides.
#include <cstdint>
#include <vector>

#include "devices/framework/serial_port.h"
#include "devices/modbus/register_values.h"

namespace vantrel::modbus {

// What the cycle does when a request goes unanswered.
enum class SilenceRule {
  Restart,      // after one poll interval: rows show -1000, the interface is started again
  Watchdog10s,  // waits up to 10 s ("Interface re-starting in: "), then restarts
  NextAddress,  // the rows of the silent address show -1000 and polling moves on
};

// Which set-points the correction polynomial changes.
enum class Corrected { Never, ModbusOnly, Always };

// Rows are written with designated initializers; a field left out takes the default here.
struct ModbusMember {
  const char* windowClass = nullptr;
  const char* catalogueName = nullptr;
  const char* title = nullptr;
  bool detects = false;                // tries EI-Bisynch, then Modbus, at Start
  bool hasBisynch = false;             // EI-Bisynch cycle when detection finds it
  Parity parity = Parity::None;        // Modbus line: 9600 baud, 8 data bits, 1 stop bit, RTS
  bool raiseDtr = false;
  int timerMs = 500;                   // Modbus poll interval, also the reply time-out
  std::uint8_t readFunction = 0;
  std::uint16_t readRegisters[2] = {0, 0};     // phase 1 (set-point row), phase 2 (process-value row)
  std::uint16_t variantRegisters[2] = {0, 0};  // with "35xx" ticked (0: no such variant)
  ValueKind kind = ValueKind::Float;
  int decimals = 2;                    // row format; -1: whole number
  const char* units = "C";
  std::uint16_t setpointRegister = 0;  // written at address 1 (variant: readRegisters' variant)
  const char* correctionFile = nullptr;  // nullptr: no correction file
  Corrected corrected = Corrected::Never;  // where the correction is applied to what is sent
  SilenceRule silence = SilenceRule::Restart;
  bool startWrites = false;            // RKC: registers 0x0021 and 0x0022 set to 0 at every start
  bool slowFirstCopy = false;          // FTB: each read goes out byte by byte first, then at once
  int maxAddress = 0;                  // FFi: addresses 1..20 polled in turn; 0 for a single controller
  int indicatorAddress = 0;            // N-Block: the indicator's address (third row); 0 for none
  bool block = false;                  // serves the calibration requests of the blocks
};

// The serial members; their catalogue entries take name and window class from them.
extern const ModbusMember kEurotherm, kRkc, kFtb, kLiquidBath, kFfi2, kFfi3, kMBlock, kNBlock;

const std::vector<const ModbusMember*>& modbusMembers();
const ModbusMember* findModbusMember(const char* windowClass);

inline constexpr int kBisynchPollMs = 2000;
inline constexpr int kWatchdogMs = 10000;
inline constexpr int kRestartPauseMs = 250;
inline constexpr int kProbeWaitMs = 2000;
inline constexpr int kSlowByteMs = 10;
inline constexpr int kFtbWriteSettleMs = 500;
inline constexpr int kMaxTries = 3;   // a reply refused this often counts as silence

}  // namespace vantrel::modbus
