/*
 * Connects the Modbus family to the instrument registry in two halves: a factory per window class,
 * and a catalogue entry per palette icon. registerModbus adds one factory for each ModbusMember,
 * capturing the row's address so every instrument built later reads the same constant row. It then
 * adds a factory for AdvancedBlock and finally registers the catalogue entries.
 * makeModbusInstrument picks the concrete class from the row's block flag alone. The entries write
 * each name and window class as literals, so a window class changed in modbus_members.cpp must
 * also be changed in the matching entry here.
 */
#include "devices/modbus/modbus_registry.h"

#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/calibration_block.h"
#include "devices/modbus/modbus_source.h"

namespace vantrel {

// Rows with block set (kMBlock, kNBlock) get a CalibrationBlock built from the same row; every
// other row gets a ModbusSource. The caller owns the result.
std::unique_ptr<Instrument> modbus::makeModbusInstrument(const ModbusMember& m) {
  if (m.block) return std::make_unique<CalibrationBlock>(m);
  return std::make_unique<ModbusSource>(m);
}

namespace {

// The FFi controllers keep which addresses they read (and the FFi2 its mode).
std::vector<SideSetting> ffiSide(bool mode) {
  // The side list is the highest-address caption, then "Mode" only when mode is true, then Address
  // 1 to 20. So mode true gives 22 names and false gives 21. The 20 is a literal that matches
  // maxAddress in both multi-address rows.
  std::vector<std::string> names = {"Select Highest Address:"};
  if (mode) names.push_back("Mode");
  for (int a = 1; a <= 20; ++a) names.push_back("Address " + std::to_string(a));
  return slot::side(names);
}

// The N-Block also shows its indicator.
WindowSetUp nBlock() {
  // Starts from the ordinary set-point rows and adds a fourth grid row under caption 33, the same
  // caption ModbusSource::rowNames uses for the indicator row.
  WindowSetUp s = set_up::setpointRows();
  s.gridRows = 4;
  s.rowNames.push_back({33, ""});
  return s;
}

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // A ComPort-only source whose rows hand over under the kProcRows rule. It and the Ethernet
  // advanced entry below carry the same link option 0 and caption, and the other serial entries
  // carry no link.
  registerInstrument({
      .name = "Brenlow M-Block",
      .family = "modbus",
      .tab = "Brenlow",
      .palettePosition = 1,
      .label = "Brenlow Calibration M-Blocks",
      .hint = "Calibration Block",
      .windowClass = "TBrenlowBathWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .link = LinkServing{.option = 0, .caption = "Brenlow Block"},
      .simProfile = "Brenlow M-Block",
  });
  // Uses nBlock()'s four-row grid and the kProcOrIndicatorRows reference rule, to match the
  // indicator row that kNBlock's indicatorAddress adds.
  registerInstrument({
      .name = "Brenlow N-Block",
      .family = "modbus",
      .tab = "Brenlow",
      .palettePosition = 2,
      .label = "Brenlow Calibration N-Blocks",
      .hint = "Calibration Block",
      .windowClass = "TBrenlowBathWindowS",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = nBlock(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Brenlow N-Block",
  });
  // The only Ethernet entry. Its window class is built by the separate AdvancedBlock factory in
  // registerModbus, not from a ModbusMember row. Its reference rule is written inline rather than
  // as a named constant, and it labels channels with LabelForm::NumberTagName.
  registerInstrument({
      .name = "Brenlow Advanced",
      .family = "modbus",
      .tab = "Brenlow",
      .palettePosition = 3,
      .label = "Brenlow Advanced Block",
      .hint = "Brenlow Advanced",
      .windowClass = "TBrenlowAdvancedWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::Ethernet,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " ABlock  ", .referenceRule = {"Proc", "Chan", ""}, .setpointKind = true, .handsOver = true, .label = LabelForm::NumberTagName},
      .side = slot::side({"Add = FF"}),
      .link = LinkServing{.option = 0, .caption = "Brenlow Block"},
      .simProfile = "Brenlow Advanced",
  });
  // palettePosition orders icons within one tab, so this entry follows the three block entries at
  // 1 to 3 on the same tab.
  registerInstrument({
      .name = "Brenlow Liquid Bath",
      .family = "modbus",
      .tab = "Brenlow",
      .palettePosition = 4,
      .label = "Brenlow Calibration Bath",
      .hint = "Calibration Bath",
      .windowClass = "TBrenlowLiquidBathWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Bath  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Brenlow Liquid Bath",
  });
  // Positions start again at 1 on each tab. AnyPort placement here differs from the ComPort-only
  // blocks and bath.
  registerInstrument({
      .name = "Accurate Thermal FTB",
      .family = "modbus",
      .tab = "Accu Thermal",
      .palettePosition = 1,
      .label = "FTBxxx",
      .hint = "Fluidized Temperature Bath",
      .windowClass = "TAccuthermFTBWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Accuthm ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Accurate Thermal FTB",
  });
  // shown = false keeps it off the palette, while registerModbus still registers a factory for its
  // window class. It is the only entry with a marker convention set.
  registerInstrument({
      .name = "RKC-FB900",
      .family = "modbus",
      .tab = "RKC - FB900",
      .palettePosition = 1,
      .label = "FB-900",
      .hint = "FB 900 Controller",
      .shown = false,
      .windowClass = "TRCKFB900Window",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " FB900  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true, .marker = MarkerConvention::RowOrStarWhenNotInteger},
      .simProfile = "RKC-FB900",
  });
  // The only entry with a fields list: a single "35xx" flag, matching the variant that
  // kEurotherm's variantRegisters serve.
  registerInstrument({
      .name = "Eurotherm PID",
      .family = "modbus",
      .tab = "Eurotherm",
      .palettePosition = 1,
      .label = "Eurotherm Controller",
      .hint = "Eurotherm Controller",
      .windowClass = "TEurotherm2000Window",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Eurothm ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .fields = {slot::flag("35xx", 0)},
      .simProfile = "Eurotherm PID",
  });
  // A Controller rather than a Source, hidden from the palette. The set-up rows carry the same
  // captions ModbusSource::rowNames builds for address 1 in temperature mode, "A1-Reg 80" and
  // "A1-Reg 82".
  registerInstrument({
      .name = "FFi2",
      .family = "modbus",
      .tab = "Riventa Ltd",
      .palettePosition = 1,
      .label = "Freeflow",
      .hint = "FFi2",
      .shown = false,
      .windowClass = "TTalvickWindow",
      .kind = CatalogueKind::Controller,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(3, {"A1-Reg 80", "A1-Reg 82"}),
      // It marks its "Setpoint" rows but takes no set-points.
      .channelTable = DeviceKind{.tag = " FFi2 ", .referenceRule = kProcRows, .setpointKind = true},
      .side = ffiSide(true),
      .simProfile = "FFi2",
  });
  // Same set-up as the entry above. ffiSide(false) leaves out Mode, which matches kFfi3's lack of
  // variant registers.
  registerInstrument({
      .name = "FFi3",
      .family = "modbus",
      .tab = "Riventa Ltd",
      .palettePosition = 2,
      .label = "FFi3",
      .hint = "Riventa FFi3",
      .shown = false,
      .windowClass = "TTalvickFFi3Window",
      .kind = CatalogueKind::Controller,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(3, {"A1-Reg 80", "A1-Reg 82"}),
      // No channelTable: unlike the FFi2's, its rows never reach the datalogger.
      .side = ffiSide(false),
      .simProfile = "FFi3",
  });
}

}  // namespace

// Factories are keyed by windowClass and ignore their string argument. Each lambda captures the
// member pointer, which stays valid because modbusMembers returns pointers to namespace-scope
// constants.
void registerModbus() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const modbus::ModbusMember* m : modbus::modbusMembers())
    r.add(m->windowClass, [m](const std::string&) { return modbus::makeModbusInstrument(*m); });
  r.add(modbus::AdvancedBlock::kWindowClass, [](const std::string&) { return std::make_unique<modbus::AdvancedBlock>(); });
  registerEntries();
}

}  // namespace vantrel
