/*
 * Registers the calibrator family in two steps. First it adds a factory per window class to the
 * instrument registry. Then it registers one catalogue entry per instrument, each with its palette
 * tab and position, labels, window class, placement, row set-up, channel-table behaviour and a
 * simulation profile named after the entry. Only TechneBlock is built with the catalogue name, so
 * the Techne entries can share one class.
 */
#include "devices/calibrators/calibrator_registry.h"

#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/mensor_cpc3000.h"
#include "devices/calibrators/tecal_700.h"
#include "devices/calibrators/techne_block.h"
#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"

namespace vantrel {

namespace {

template <typename I>
std::unique_ptr<Instrument> make(const std::string&) {
  // The catalogue name is ignored, and the class is default-constructed.
  return std::make_unique<I>();
}

// Set-point rows with "H-Series" selected, for the Techne H-Block entry only.
WindowSetUp techneH() {
  WindowSetUp s = set_up::setpointRows();
  s.selected = {"H-Series"};
  return s;
}

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // Kestra may sit on any port and sets no shown field. Its channel table hands over with the
  // usual process-row reference rule.
  registerInstrument({
      .name = "Brenlow Kestra",
      .family = "calibrators",
      .tab = "Brenlow",
      .palettePosition = 5,
      .label = "Kestra",
      .hint = "Brenlow Kestra",
      .windowClass = "TKestraWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Brenlow Kestra",
  });
  // This window class is the same text as AslBlock::kWindowClass, added below. Its tag " ASL Block
  // " differs from the " Block  " of every other entry here.
  registerInstrument({
      .name = "ASL Bxxx Block",
      .family = "calibrators",
      .tab = "ASL",
      .palettePosition = 7,
      .label = "ASL Bxxx Calibration Block",
      .hint = "Calibration Block",
      .windowClass = "TASLBxxxWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " ASL Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "ASL Bxxx Block",
  });
  // The only entry with the RowOrStarWhenNotInteger marker convention.
  registerInstrument({
      .name = "Jofra ETC/CTC/ITC Calibration Block",
      .family = "calibrators",
      .tab = "Jofra",
      .palettePosition = 1,
      .label = "Jofra ETC/CTC/ITC Calibration Block",
      .hint = "Jofra Calibration Block",
      .shown = false,
      .windowClass = "TJofraCTCWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true, .marker = MarkerConvention::RowOrStarWhenNotInteger},
      .simProfile = "Jofra ETC/CTC/ITC Calibration Block",
  });
  // The four Techne entries share the "TTechneBlockWindow" class and the "H-Series" side; they
  // differ in name, label, palette position and simulation profile.
  registerInstrument({
      .name = "Techne Block",
      .family = "calibrators",
      .tab = "Techne",
      .palettePosition = 1,
      .label = "Techne Calibration Block",
      .hint = "Techne Calibration Block",
      .shown = false,
      .windowClass = "TTechneBlockWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .side = slot::side({"H-Series"}),
      .simProfile = "Techne Block",
  });
  // The only entry with techneH() as its set-up, so it starts with "H-Series" selected.
  registerInstrument({
      .name = "Techne H-Block",
      .family = "calibrators",
      .tab = "Techne",
      .palettePosition = 2,
      .label = "Techne H-Series Calibration Block",
      .hint = "Techne H-Series Calibration Block",
      .shown = false,
      .windowClass = "TTechneBlockWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = techneH(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .side = slot::side({"H-Series"}),
      .simProfile = "Techne H-Block",
  });
  registerInstrument({
      .name = "Techne Tecal-F",
      .family = "calibrators",
      .tab = "Techne",
      .palettePosition = 3,
      .label = "Techne F-Series Calibration Block",
      .hint = "Techne F-Series Calibration Block",
      .shown = false,
      .windowClass = "TTechneBlockWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .side = slot::side({"H-Series"}),
      .simProfile = "Techne Tecal-F",
  });
  registerInstrument({
      .name = "Techne TU20xx",
      .family = "calibrators",
      .tab = "Techne",
      .palettePosition = 4,
      .label = "Techne TU20xx Thermoregulator",
      .hint = "Techne TU20xx Thermoregulator",
      .shown = false,
      .windowClass = "TTechneBlockWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .side = slot::side({"H-Series"}),
      .simProfile = "Techne TU20xx",
  });
  // Unlike the other Techne entries, this one has its own window class and may sit on any port.
  registerInstrument({
      .name = "Techne Tecal 700",
      .family = "calibrators",
      .tab = "Techne",
      .palettePosition = 6,
      .label = "Tecal 700 Calibration Block",
      .hint = "Tecal 700 Calibration Block",
      .shown = false,
      .windowClass = "TTecal700Window",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Techne Tecal 700",
  });
  // A COM-port source with the standard set-point rows.
  registerInstrument({
      .name = "Druck DBC Calibration Block",
      .family = "calibrators",
      .tab = "Druck",
      .palettePosition = 1,
      .label = "DBC Series Dry Block Calibrator",
      .hint = "DBC Series Dry Block Calibrator",
      .shown = false,
      .windowClass = "TDruckDBCWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Druck DBC Calibration Block",
  });
  // The only Controller entry. It sets up three rows, with "Setpoint" and "MChannelA" named, and
  // its reference rule points at "MChannelA" rather than kProcRows.
  registerInstrument({
      .name = "Mensor CPC3000",
      .family = "calibrators",
      .tab = "Riventa Ltd",
      .palettePosition = 3,
      .label = "Mensor CPC300",
      .hint = "Mensor CPC 3000",
      .shown = false,
      .windowClass = "TMensorCPC3000Window",
      .kind = CatalogueKind::Controller,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(3, {"Setpoint", "MChannelA"}),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"MChannelA", "", ""}, .setpointKind = true, .handsOver = true},
      .simProfile = "Mensor CPC3000",
  });
}

}  // namespace

// Factories are added first, keyed by each class's window class, and the catalogue entries come
// after.
void registerCalibrators() {
  InstrumentRegistry& r = instrumentRegistry();
  // The only factory that passes the catalogue name on, so one window class can serve every Techne
  // series.
  r.add(TechneBlock::kWindowClass, [](const std::string& name) { return std::make_unique<TechneBlock>(name); });
  r.add(Tecal700::kWindowClass, make<Tecal700>);
  r.add(JofraCtc::kWindowClass, make<JofraCtc>);
  r.add(AslBlock::kWindowClass, make<AslBlock>);
  r.add(DruckDbc::kWindowClass, make<DruckDbc>);
  r.add(MensorCpc3000::kWindowClass, make<MensorCpc3000>);
  r.add(Kestra::kWindowClass, make<Kestra>);
  registerEntries();
}

}  // namespace vantrel
