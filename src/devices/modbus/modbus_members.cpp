/*
 * Defines the serial Modbus controllers as fixed rows, one const ModbusMember each, and the lookup
 * that maps a window class to its row. Each row sets only the fields where it differs from the
 * struct's defaults in modbus_members.h. Anything left out there comes from those defaults, such
 * as units "C", no parity, no variant registers and maxAddress 0. modbusMembers() hands out
 * pointers to the eight rows from a function-local static vector, built on its first call.
 * findModbusMember walks that vector in order. Both return pointers to namespace-scope constants,
 * so a pointer kept from either stays valid while the program runs.
 */
#include "devices/modbus/modbus_members.h"

#include <cstring>

#include "devices/modbus/modbus_frames.h"

namespace vantrel::modbus {

namespace {

using V = ValueKind;

}  // namespace

// detects and hasBisynch are both set, so at start the cycle tries EI-Bisynch before Modbus.
// Corrected::Always makes the correction change set-points on either protocol. setpointRegister
// equals readRegisters[0], so the set-point row reads back the register that writes go to. With
// the variant ticked, the same holds for variantRegisters[0].
const ModbusMember kEurotherm{.windowClass = "TEurotherm2000Window",
                              .catalogueName = "Eurotherm PID",
                              .title = "Eurotherm Controller - Generic PID",
                              .detects = true,
                              .hasBisynch = true,
                              .timerMs = 500,
                              .readFunction = kReadInput,
                              .readRegisters = {0x8004, 0x8002},
                              .variantRegisters = {0x58CA, 0x58C7},
                              .kind = V::Float,
                              .decimals = 7,
                              .setpointRegister = 0x8004,
                              .correctionFile = "EuroCoeffs.txt",
                              .corrected = Corrected::Always,
                              .silence = SilenceRule::Restart};
// The RKC keeps tenths in a signed register; the FTB's register holds 0..6553.5 (it never runs
// below ambient), so it is read unsigned.
const ModbusMember kRkc{.windowClass = "TRCKFB900Window",
                        .catalogueName = "RKC-FB900",
                        .title = "RKC FB",
                        .hasBisynch = true,
                        .timerMs = 1000,
                        .readFunction = kReadHolding,
                        .readRegisters = {0x0003, 0x0000},
                        .kind = V::Signed16Tenths,
                        .decimals = 7,
                        .setpointRegister = 0x002C,
                        .correctionFile = "RCKCoeffs.txt",
                        .corrected = Corrected::ModbusOnly,
                        .silence = SilenceRule::Restart,
                        .startWrites = true};
// The only row that changes the line from the defaults, with even parity and DTR raised.
// slowFirstCopy makes ModbusSource send each read byte by byte before sending it whole, and send
// set-points without waiting for an echo. With Corrected::Never, the correction file's fields can
// be edited, but valueSent never passes a set-point through them. decimals 1 matches the tenths
// the register holds.
const ModbusMember kFtb{.windowClass = "TAccuthermFTBWindow",
                        .catalogueName = "Accurate Thermal FTB",
                        .title = "Accurate Thermal Systems",
                        .parity = Parity::Even,
                        .raiseDtr = true,
                        .timerMs = 500,
                        .readFunction = kReadHolding,
                        .readRegisters = {0x1001, 0x1000},
                        .kind = V::Unsigned16Tenths,
                        .decimals = 1,
                        .setpointRegister = 0x1001,
                        .correctionFile = "AccuthermCoeffs.txt",
                        .corrected = Corrected::Never,
                        .silence = SilenceRule::Restart,
                        .slowFirstCopy = true};
// Watchdog10s lets an unanswered request wait up to kWatchdogMs before the interface restarts.
// With no correctionFile and Corrected left at Never, set-points go out as entered.
const ModbusMember kLiquidBath{.windowClass = "TBrenlowLiquidBathWindow",
                               .catalogueName = "Brenlow Liquid Bath",
                               .title = "Brenlow Liquid Calibration Bath",
                               .detects = true,
                               .hasBisynch = true,
                               .timerMs = 500,
                               .readFunction = kReadInput,
                               .readRegisters = {0x8004, 0x8002},
                               .kind = V::Float,
                               .decimals = 2,
                               .setpointRegister = 0x8004,
                               .silence = SilenceRule::Watchdog10s};
// maxAddress 20 turns on ModbusSource's multi-address path, where rows, polls and settings grow
// with the highest address chosen. The registers are decimal 80 and 82. variantRegisters back the
// Mode setting, which is listed only for rows with maxAddress above 0 and variant registers. In
// that mode, reads also switch to 32-bit integers.
const ModbusMember kFfi2{.windowClass = "TTalvickWindow",
                         .catalogueName = "FFi2",
                         .title = "FFi2 - Interface",
                         .timerMs = 500,
                         .readFunction = kReadInput,
                         .readRegisters = {80, 82},
                         .variantRegisters = {38, 40},
                         .kind = V::Float,
                         .decimals = 7,
                         .setpointRegister = 0x8004,
                         .silence = SilenceRule::NextAddress,
                         .maxAddress = 20};
// The same map as kFfi2 but with no variant registers, so no Mode setting is listed and its reads
// always use ValueKind::Float.
const ModbusMember kFfi3{.windowClass = "TTalvickFFi3Window",
                         .catalogueName = "FFi3",
                         .title = "FFi3 - Interface",
                         .timerMs = 500,
                         .readFunction = kReadInput,
                         .readRegisters = {80, 82},
                         .kind = V::Float,
                         .decimals = 7,
                         .setpointRegister = 0x8004,
                         .silence = SilenceRule::NextAddress,
                         .maxAddress = 20};
// block = true makes makeModbusInstrument build a CalibrationBlock rather than a plain
// ModbusSource from this row.
const ModbusMember kMBlock{.windowClass = "TBrenlowBathWindow",
                           .catalogueName = "Brenlow M-Block",
                           .title = "Brenlow Calibration Block",
                           .detects = true,
                           .hasBisynch = true,
                           .timerMs = 500,
                           .readFunction = kReadInput,
                           .readRegisters = {0x8004, 0x8002},
                           .kind = V::Float,
                           .decimals = 2,
                           .setpointRegister = 0x8004,
                           .silence = SilenceRule::Watchdog10s,
                           .block = true};
// indicatorAddress 2 adds a third row. On Modbus, buildPlans reads readRegisters[1] at address 2
// for it. On EI-Bisynch, it polls PV of unit 2.
const ModbusMember kNBlock{.windowClass = "TBrenlowBathWindowS",
                           .catalogueName = "Brenlow N-Block",
                           .title = "Brenlow Calibration Block",
                           .detects = true,
                           .hasBisynch = true,
                           .timerMs = 500,
                           .readFunction = kReadInput,
                           .readRegisters = {0x8004, 0x8002},
                           .kind = V::Float,
                           .decimals = 2,
                           .setpointRegister = 0x8004,
                           .silence = SilenceRule::Watchdog10s,
                           .indicatorAddress = 2,
                           .block = true};


// This order is the order in which registerModbus adds factories and findModbusMember searches.
// ModbusSource::settingTable also scans it for the largest maxAddress.
const std::vector<const ModbusMember*>& modbusMembers() {
  static const std::vector<const ModbusMember*> all{&kEurotherm, &kRkc, &kFtb, &kLiquidBath,
                                                    &kFfi2,      &kFfi3, &kMBlock, &kNBlock};
  return all;
}

// Every row has a distinct windowClass, so the first match is the only one. A class that is not
// among the eight rows gives nullptr. windowClass goes straight to strcmp, so it must not be null.
const ModbusMember* findModbusMember(const char* windowClass) {
  for (const ModbusMember* m : modbusMembers())
    if (std::strcmp(m->windowClass, windowClass) == 0) return m;
  return nullptr;
}

}  // namespace vantrel::modbus
