/*
 * Lists the catalogue entries of the calibration blocks and the pressure controller under the
 * "calibrators" family. Each entry gives its palette tab and position, label, hint, window class,
 * factory, kind, placement, row set-up and channel-table behaviour. The four Techne entries share
 * one window class and a factory that passes the catalogue name through, so the name picks the
 * series. The Techne H-Block entry alone starts with "H-Series" selected.
 */
#include "devices/calibrators/calibrator_entries.h"

#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/mensor_cpc3000.h"
#include "devices/calibrators/tecal_700.h"
#include "devices/calibrators/techne_block.h"
#include "devices/framework/instrument_entry.h"

namespace vantrel {

namespace {

// A Techne block takes its series from its catalogue name.
InstrumentFactory techneFactory() {
  // The catalogue name goes to the constructor, so entries sharing this factory and the
  // TechneBlock window class differ by name alone.
  return [](const std::string& name) { return std::make_unique<TechneBlock>(name); };
}

// The usual set-point rows, with "H-Series" preselected; only the Techne H-Block entry uses it.
WindowSetUp techneH() {
  WindowSetUp s = set_up::setpointRows();
  s.selected = {"H-Series"};
  return s;
}

}  // namespace

// Kestra, Tecal 700 and the Mensor controller are AnyPort; the rest are ComPort. Every entry after
// ASL sets shown to false. ASL alone tags its channel table " ASL Block  ", and Jofra alone sets
// the RowOrStarWhenNotInteger marker. The four Techne entries built by techneFactory carry the
// "H-Series" side. The Mensor entry is the only Controller: it sets up three rows named "Setpoint"
// and "MChannelA", and its reference rule names "MChannelA" instead of kProcRows.
std::vector<InstrumentEntry> calibratorEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("calibrators", {
      {
          .name = "Brenlow Kestra",
          .tab = "Brenlow",
          .palettePosition = 5,
          .label = "Kestra",
          .hint = "Brenlow Kestra",
          .windowClass = Kestra::kWindowClass,
          .factory = factoryOf<Kestra>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "ASL Bxxx Block",
          .tab = "ASL",
          .palettePosition = 7,
          .label = "ASL Bxxx Calibration Block",
          .hint = "Calibration Block",
          .windowClass = AslBlock::kWindowClass,
          .factory = factoryOf<AslBlock>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " ASL Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Jofra ETC/CTC/ITC Calibration Block",
          .tab = "Jofra",
          .palettePosition = 1,
          .label = "Jofra ETC/CTC/ITC Calibration Block",
          .hint = "Jofra Calibration Block",
          .shown = false,
          .windowClass = JofraCtc::kWindowClass,
          .factory = factoryOf<JofraCtc>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true, .marker = MarkerConvention::RowOrStarWhenNotInteger},
      },
      {
          .name = "Techne Block",
          .tab = "Techne",
          .palettePosition = 1,
          .label = "Techne Calibration Block",
          .hint = "Techne Calibration Block",
          .shown = false,
          .windowClass = TechneBlock::kWindowClass,
          .factory = techneFactory(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .side = slot::side({"H-Series"}),
      },
      {
          .name = "Techne H-Block",
          .tab = "Techne",
          .palettePosition = 2,
          .label = "Techne H-Series Calibration Block",
          .hint = "Techne H-Series Calibration Block",
          .shown = false,
          .windowClass = TechneBlock::kWindowClass,
          .factory = techneFactory(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = techneH(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .side = slot::side({"H-Series"}),
      },
      {
          .name = "Techne Tecal-F",
          .tab = "Techne",
          .palettePosition = 3,
          .label = "Techne F-Series Calibration Block",
          .hint = "Techne F-Series Calibration Block",
          .shown = false,
          .windowClass = TechneBlock::kWindowClass,
          .factory = techneFactory(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .side = slot::side({"H-Series"}),
      },
      {
          .name = "Techne TU20xx",
          .tab = "Techne",
          .palettePosition = 4,
          .label = "Techne TU20xx Thermoregulator",
          .hint = "Techne TU20xx Thermoregulator",
          .shown = false,
          .windowClass = TechneBlock::kWindowClass,
          .factory = techneFactory(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .side = slot::side({"H-Series"}),
      },
      {
          .name = "Techne Tecal 700",
          .tab = "Techne",
          .palettePosition = 6,
          .label = "Tecal 700 Calibration Block",
          .hint = "Tecal 700 Calibration Block",
          .shown = false,
          .windowClass = Tecal700::kWindowClass,
          .factory = factoryOf<Tecal700>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Druck DBC Calibration Block",
          .tab = "Druck",
          .palettePosition = 1,
          .label = "DBC Series Dry Block Calibrator",
          .hint = "DBC Series Dry Block Calibrator",
          .shown = false,
          .windowClass = DruckDbc::kWindowClass,
          .factory = factoryOf<DruckDbc>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Mensor CPC3000",
          .tab = "Riventa Ltd",
          .palettePosition = 3,
          .label = "Mensor CPC300",
          .hint = "Mensor CPC 3000",
          .shown = false,
          .windowClass = MensorCpc3000::kWindowClass,
          .factory = factoryOf<MensorCpc3000>(),
          .kind = CatalogueKind::Controller,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(3, {"Setpoint", "MChannelA"}),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"MChannelA", "", ""}, .setpointKind = true, .handsOver = true},
      },
  });
}

}  // namespace vantrel
