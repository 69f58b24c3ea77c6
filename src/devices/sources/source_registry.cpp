/*
 * Registers the temperature sources with the instrument registry in two passes. registerSources
 * first adds a factory under each window class, then registerEntries records every catalogue entry
 * with its palette place, window set-up, channel-table kind and simulation profile. The entries
 * name their window class as plain text and hold no factory, so each class string has to equal one
 * added in the first pass. SourceWindow looks its class up in the same registry and calls the
 * factory it finds with the catalogue name.
 */
#include "devices/sources/source_registry.h"

#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/sources/hart_sources.h"
#include "devices/sources/julabo_bath.h"
#include "devices/sources/two_step_baths.h"

namespace vantrel {

namespace {

// The 9142P set-up: the row names follow HartSource's rows for that entry, and the control and
// selected names are spelt as its settings-page caption and HartSource::kReferenceProbe.
WindowSetUp well9142() {
  WindowSetUp s = set_up::rows(5, {"Setpoint", "Proc Var", "Ref Sens", "Ext Input"});
  s.shownControls = {"User Channels"};
  s.selected = {"Reference Probe (P model)"};
  return s;
}

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // This name is the well model's first catalogue name, so its HartSource takes the model title
  // "HART Dry Well"; the other THartWellWindow entries show their catalogue names as title.
  registerInstrument({
      .name = "Hart Dry-Well Calibrator",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 1,
      .label = "  Hart Dry-Well",
      .hint = "HART Dry-Well",
      .shown = false,
      .windowClass = "THartWellWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      .simProfile = "Hart Dry-Well Calibrator",
  });
  // Furnace cycle: the polls alternate "t" and "s", the step advancing each time a poll is
  // written.
  registerInstrument({
      .name = "Hart Furnace",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 2,
      .label = " Hart Furnace",
      .hint = "HART Furnace",
      .shown = false,
      .windowClass = "THartFurnaceWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Hart Furnace",
  });
  // This is the one entry equal to kUserChannelsEntry. Its HartSource gets the Setpoint, Proc Var,
  // Ref Sens and Ext Input rows and the User Channels page, and the side slots name the three
  // settings that decide which probe polls follow "t".
  registerInstrument({
      .name = "Fluke 9142P Well",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 3,
      .label = "9142P Well",
      .hint = "Fluke 9142P Metrology Well",
      .shown = false,
      .windowClass = "THartWellWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = well9142(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      .side = slot::side({"Reference Probe (P model)", "Reference Sensor (CALC1:DATA)", "User Input (CALC2:DATA)"}),
      .simProfile = "Fluke 9142P Well",
  });
  // Furnace cycle at 2400 baud with the COM-port placement, like the dry-well entry.
  registerInstrument({
      .name = "Hart Surface Probe Calibrator",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 6,
      .label = "Hart Surface Probe Calibrator",
      .hint = "Hart Surface Calibrator",
      .shown = false,
      .windowClass = "THartSurfaceProbeWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Hart Surface Probe Calibrator",
  });
  // Same furnace cycle as the Hart Furnace, but its model sets 9600 baud instead of 2400.
  registerInstrument({
      .name = "Hart 7012 Calibration Bath",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 8,
      .label = "Hart Calibration Bath",
      .hint = "Hart 7012 Calibration Bath",
      .shown = false,
      .windowClass = "THart7012Window",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Hart 7012 Calibration Bath",
  });
  // Well cycle without the reference-probe page: unless the probe setting is ticked through
  // setSetting, each pass is "s" then "t".
  registerInstrument({
      .name = "Fluke Compact Bath",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 9,
      .label = "Fluke Compact Bath",
      .hint = "Fluke Compact Bath",
      .shown = false,
      .windowClass = "THartWellWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      .simProfile = "Fluke Compact Bath",
  });
  // Same protocol and set-up as the Compact Bath.
  registerInstrument({
      .name = "Fluke Micro Bath",
      .family = "sources",
      .tab = "Fluke Calibration",
      .palettePosition = 10,
      .label = "Fluke Micro Bath",
      .hint = "Fluke Micro Bath",
      .shown = false,
      .windowClass = "THartWellWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      .simProfile = "Fluke Micro Bath",
  });
  // The side slot is spelt as JulaboBath::kCirculator, the setting that step 4 of each pass
  // writes.
  registerInstrument({
      .name = "Julabo Calibration Bath",
      .family = "sources",
      .tab = "Julabo",
      .palettePosition = 1,
      .label = "Julabo Calibration Bath",
      .hint = "Julabo Calibration Bath",
      .shown = false,
      .windowClass = "TJulaboBathWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Bath  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .side = slot::side({"Circulator"}),
      .simProfile = "Julabo Calibration Bath",
  });
  // The Lauda and Haake classes are added from laudaModel() and haakeModel() in the factory pass
  // and are written out as text here.
  registerInstrument({
      .name = "Lauda Ecoline Staredition",
      .family = "sources",
      .tab = "Lauda",
      .palettePosition = 1,
      .label = "ECOLINE Staredition",
      .hint = "Lauda Ecoline Staredition",
      .shown = false,
      .windowClass = "TLaudaBathWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::ComPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Lauda Ecoline Staredition",
  });
  registerInstrument({
      .name = "Haake B7 Liquid Bath",
      .family = "sources",
      .tab = "Thermo Haake",
      .palettePosition = 1,
      .label = "Thermo Haake Liquid Bath",
      .hint = "Thermo Haake Liquid Bath",
      .shown = false,
      .windowClass = "THaakeBathWindow",
      .kind = CatalogueKind::Source,
      .placement = Placement::AnyPort,
      .setUp = set_up::setpointRows(),
      .channelTable = DeviceKind{.tag = " Bath  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      .simProfile = "Haake B7 Liquid Bath",
  });
}

}  // namespace

void registerSources() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const HartSourceModel* m : hartSourceModels())
    r.add(m->windowClass, [m](const std::string& name) { return std::make_unique<HartSource>(*m, name); });
  r.add(JulaboBath::kWindowClass, [](const std::string&) { return std::make_unique<JulaboBath>(); });
  r.add(laudaModel().windowClass, [](const std::string&) { return std::make_unique<LaudaBath>(); });
  r.add(haakeModel().windowClass, [](const std::string&) { return std::make_unique<HaakeBath>(); });
  registerEntries();
}

}  // namespace vantrel
