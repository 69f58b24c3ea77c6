/*
 * Builds the catalogue entries of the controllers, baths and blocks. Each entry gives a palette
 * tab and position, a window class, a factory, a placement, and the row layout and channel-table
 * behaviour of the device. The serial members share one factory path that makes the instrument
 * from the member record. The Advanced Block is the one entry made by its own type's factory and
 * placed on Ethernet.
 */
#include "devices/modbus/modbus_entries.h"

#include "devices/framework/instrument_entry.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/calibration_block.h"
#include "devices/modbus/modbus_source.h"

namespace vantrel {

// The choice rests only on the member's block flag.
std::unique_ptr<Instrument> modbus::makeModbusInstrument(const ModbusMember& m) {
  // A member flagged as a block gets the calibration-request handling on top of the ordinary
  // source cycle; every other member is a plain source.
  if (m.block) return std::make_unique<CalibrationBlock>(m);
  return std::make_unique<ModbusSource>(m);
}

namespace {

// The FFi controllers keep which addresses they read (and the FFi2 its mode).
std::vector<SideSetting> ffiSide(bool mode) {
  // The list is the highest-address selector, then "Mode" for the FFi2 only, then twenty address
  // slots: 21 names, or 22 with the mode.
  std::vector<std::string> names = {"Select Highest Address:"};
  if (mode) names.push_back("Mode");
  for (int a = 1; a <= 20; ++a) names.push_back("Address " + std::to_string(a));
  return slot::side(names);
}

// Every serial entry except the Advanced Block goes through here, so the member record alone
// decides which instrument is made.
InstrumentFactory memberFactory(const modbus::ModbusMember& member) {
  // The member is captured by reference, so it must outlive the factory. The string the factory is
  // called with is ignored.
  return [&member](const std::string&) { return modbus::makeModbusInstrument(member); };
}

// The N-Block also shows its indicator.
WindowSetUp nBlock() {
  // Starts from the ordinary set-point layout and only grows it, so the N-Block keeps the same
  // rows as the M-Block in front of the added one.
  WindowSetUp s = set_up::setpointRows();
  // Grows the grid to four rows.
  s.gridRows = 4;
  // Adds one row-name entry for the added row, with an empty name.
  s.rowNames.push_back({33, ""});
  return s;
}

}  // namespace

// The entries are grouped by palette tab, and positions count within a tab. The N-Block and the
// bath take kProcOrIndicatorRows as their reference rule; the M-Block, FTB, FB-900, Eurotherm and
// FFi2 take kProcRows. Only the M-Block and the Advanced Block carry the "Brenlow Block" link
// serving. The FB-900, FFi2 and FFi3 are marked not shown. Only the Eurotherm has an extra field,
// the "35xx" flag. The two FFi controllers are the only Controller kind, and they use a three-row
// layout instead of the set-point rows.
std::vector<InstrumentEntry> modbusEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("modbus", {
      {
          .name = modbus::kMBlock.catalogueName,
          .tab = "Brenlow",
          .palettePosition = 1,
          .label = "Brenlow Calibration M-Blocks",
          .hint = "Calibration Block",
          .windowClass = modbus::kMBlock.windowClass,
          .factory = memberFactory(modbus::kMBlock),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .link = LinkServing{.option = 0, .caption = "Brenlow Block"},
      },
      {
          .name = modbus::kNBlock.catalogueName,
          .tab = "Brenlow",
          .palettePosition = 2,
          .label = "Brenlow Calibration N-Blocks",
          .hint = "Calibration Block",
          .windowClass = modbus::kNBlock.windowClass,
          .factory = memberFactory(modbus::kNBlock),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = nBlock(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Brenlow Advanced",
          .tab = "Brenlow",
          .palettePosition = 3,
          .label = "Brenlow Advanced Block",
          .hint = "Brenlow Advanced",
          .windowClass = modbus::AdvancedBlock::kWindowClass,
          .factory = factoryOf<modbus::AdvancedBlock>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::Ethernet,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " ABlock  ", .referenceRule = {"Proc", "Chan", ""}, .setpointKind = true, .handsOver = true, .label = LabelForm::NumberTagName},
          .side = slot::side({"Add = FF"}),
          .link = LinkServing{.option = 0, .caption = "Brenlow Block"},
      },
      {
          .name = modbus::kLiquidBath.catalogueName,
          .tab = "Brenlow",
          .palettePosition = 4,
          .label = "Brenlow Calibration Bath",
          .hint = "Calibration Bath",
          .windowClass = modbus::kLiquidBath.windowClass,
          .factory = memberFactory(modbus::kLiquidBath),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Bath  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = modbus::kFtb.catalogueName,
          .tab = "Accu Thermal",
          .palettePosition = 1,
          .label = "FTBxxx",
          .hint = "Fluidized Temperature Bath",
          .windowClass = modbus::kFtb.windowClass,
          .factory = memberFactory(modbus::kFtb),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Accuthm ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = modbus::kRkc.catalogueName,
          .tab = "RKC - FB900",
          .palettePosition = 1,
          .label = "FB-900",
          .hint = "FB 900 Controller",
          .shown = false,
          .windowClass = modbus::kRkc.windowClass,
          .factory = memberFactory(modbus::kRkc),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " FB900  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true, .marker = MarkerConvention::RowOrStarWhenNotInteger},
      },
      {
          .name = modbus::kEurotherm.catalogueName,
          .tab = "Eurotherm",
          .palettePosition = 1,
          .label = "Eurotherm Controller",
          .hint = "Eurotherm Controller",
          .windowClass = modbus::kEurotherm.windowClass,
          .factory = memberFactory(modbus::kEurotherm),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Eurothm ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .fields = {slot::flag("35xx", 0)},
      },
      {
          .name = modbus::kFfi2.catalogueName,
          .tab = "Riventa Ltd",
          .palettePosition = 1,
          .label = "Freeflow",
          .hint = "FFi2",
          .shown = false,
          .windowClass = modbus::kFfi2.windowClass,
          .factory = memberFactory(modbus::kFfi2),
          .kind = CatalogueKind::Controller,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(3, {"A1-Reg 80", "A1-Reg 82"}),
          // It marks its "Setpoint" rows but takes no set-points.
          .channelTable = DeviceKind{.tag = " FFi2 ", .referenceRule = kProcRows, .setpointKind = true},
          .side = ffiSide(true),
      },
      {
          .name = modbus::kFfi3.catalogueName,
          .tab = "Riventa Ltd",
          .palettePosition = 2,
          .label = "FFi3",
          .hint = "Riventa FFi3",
          .shown = false,
          .windowClass = modbus::kFfi3.windowClass,
          .factory = memberFactory(modbus::kFfi3),
          .kind = CatalogueKind::Controller,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(3, {"A1-Reg 80", "A1-Reg 82"}),
          // No channelTable: unlike the FFi2's, its rows never reach the datalogger.
          .side = ffiSide(false),
      },
  });
}

}  // namespace vantrel
