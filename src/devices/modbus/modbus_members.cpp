#include "devices/modbus/modbus_members.h"

#include <cstring>

#include "devices/modbus/modbus_frames.h"

namespace vantrel::modbus {

namespace {

using V = ValueKind;
using S = SilenceRule;
using C = Corrected;

const ModbusMember kEurotherm{"TEurotherm2000Window", "Eurotherm PID", "Eurotherm Controller - Generic PID",
                              true, true, Parity::None, false, 500, kReadInput, {0x8004, 0x8002}, {0x58CA, 0x58C7},
                              V::Float, 7, "C", 0x8004, "EuroCoeffs.txt", C::Always, S::Restart, false, false, 0, 0, false};
// The RKC keeps tenths in a signed register; the FTB's register holds 0..6553.5 (it never runs
// below ambient), so it is read unsigned.
const ModbusMember kRkc{"TRCKFB900Window", "RKC-FB900", "RKC FB", false, true, Parity::None, false, 1000,
                        kReadHolding, {0x0003, 0x0000}, {0, 0}, V::Signed16Tenths, 7, "C", 0x002C,
                        "RCKCoeffs.txt", C::ModbusOnly, S::Restart, true, false, 0, 0, false};
const ModbusMember kFtb{"TAccuthermFTBWindow", "Accurate Thermal FTB", "Accurate Thermal Systems", false, false,
                        Parity::Even, true, 500, kReadHolding, {0x1001, 0x1000}, {0, 0}, V::Unsigned16Tenths, 1,
                        "C", 0x1001, "AccuthermCoeffs.txt", C::Never, S::Restart, false, true, 0, 0, false};
const ModbusMember kLiquidBath{"TBrenlowLiquidBathWindow", "Brenlow Liquid Bath", "Brenlow Liquid Calibration Bath",
                               true, true, Parity::None, false, 500, kReadInput, {0x8004, 0x8002}, {0, 0},
                               V::Float, 2, "C", 0x8004, nullptr, C::Never, S::Watchdog10s, false, false, 0, 0, false};
const ModbusMember kFfi2{"TTalvickWindow", "FFi2", "FFi2 - Interface", false, false, Parity::None, false, 500,
                         kReadInput, {80, 82}, {38, 40}, V::Float, 7, "C", 0x8004, nullptr, C::Never, S::NextAddress,
                         false, false, 20, 0, false};
const ModbusMember kFfi3{"TTalvickFFi3Window", "FFi3", "FFi3 - Interface", false, false, Parity::None, false, 500,
                         kReadInput, {80, 82}, {0, 0}, V::Float, 7, "C", 0x8004, nullptr, C::Never, S::NextAddress,
                         false, false, 20, 0, false};
const ModbusMember kMBlock{"TBrenlowBathWindow", "Brenlow M-Block", "Brenlow Calibration Block", true, true,
                           Parity::None, false, 500, kReadInput, {0x8004, 0x8002}, {0, 0}, V::Float, 2, "C",
                           0x8004, nullptr, C::Never, S::Watchdog10s, false, false, 0, 0, true};
const ModbusMember kNBlock{"TBrenlowBathWindowS", "Brenlow N-Block", "Brenlow Calibration Block", true, true,
                           Parity::None, false, 500, kReadInput, {0x8004, 0x8002}, {0, 0}, V::Float, 2, "C",
                           0x8004, nullptr, C::Never, S::Watchdog10s, false, false, 0, 2, true};

}  // namespace

const std::vector<const ModbusMember*>& modbusMembers() {
  static const std::vector<const ModbusMember*> all{&kEurotherm, &kRkc, &kFtb, &kLiquidBath,
                                                    &kFfi2,      &kFfi3, &kMBlock, &kNBlock};
  return all;
}

const ModbusMember* findModbusMember(const char* windowClass) {
  for (const ModbusMember* m : modbusMembers())
    if (std::strcmp(m->windowClass, windowClass) == 0) return m;
  return nullptr;
}

}  // namespace vantrel::modbus
