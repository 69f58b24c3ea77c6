/*
 * Lists the catalogue entries of the temperature sources, handed to familyEntries under the family
 * "sources" in the order shown. Each entry ties a catalogue name to its palette tab and position,
 * label, hint, window class, factory, port placement, window set-up and channel-table kind. The
 * well model's window class serves four names, so HartSource is built with the catalogue name and
 * uses it to pick its title and, for the Fluke 9142P Well, the four reference-probe rows and the
 * User Channels page. source_registry.cpp registers the same names, classes and set-ups, so a
 * change to one entry belongs in both.
 */
#include "devices/sources/source_entries.h"

#include "devices/framework/instrument_entry.h"
#include "devices/sources/hart_sources.h"
#include "devices/sources/julabo_bath.h"
#include "devices/sources/two_step_baths.h"

namespace vantrel {

namespace {

// A Hart source takes its series from its catalogue name.
InstrumentFactory hartSourceFactory(const HartSourceModel& model) {
  // The model is captured by reference; every model is a function-local static, so it outlives
  // each call of the factory. The name reaches HartSource's constructor, which compares it with
  // the model's first catalogue name for the title and with the 9142P entry name for the user
  // channels. An entry that is not the model's first name therefore shows its own name as title.
  return [&model](const std::string& name) { return std::make_unique<HartSource>(model, name); };
}

WindowSetUp well9142() {
  // The four row names are those HartSource gives the 9142P entry, in the row order of its polls:
  // set-point 0, process value 1, reference sensor 2 and user input 3.
  WindowSetUp s = set_up::rows(5, {"Setpoint", "Proc Var", "Ref Sens", "Ext Input"});
  // The control names the page HartSource captions "User Channels" when userChannels_ is set. The
  // selected name is spelt as HartSource::kReferenceProbe, the setting without which the well
  // cycle never polls the probe.
  s.shownControls = {"User Channels"};
  s.selected = {"Reference Probe (P model)"};
  return s;
}

}  // namespace

// The palette positions are per tab: position 1 recurs on the Julabo, Lauda and Thermo Haake tabs,
// and the Fluke Calibration tab holds 1, 2, 3, 6, 8, 9 and 10. The reference rule follows the
// protocol: the well-cycle entries list "Proc", "Indicator" and "Ref Sens", the furnace-cycle ones
// use kProcOrIndicatorRows, and the Julabo, Lauda and Haake baths use kProcRows. Side slots appear
// only on the 9142P Well, naming HartSource's three settings, and on the Julabo bath, naming
// JulaboBath::kCirculator.
std::vector<InstrumentEntry> sourceEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("sources", {
      {
          .name = "Hart Dry-Well Calibrator",
          .tab = "Fluke Calibration",
          .palettePosition = 1,
          .label = "  Hart Dry-Well",
          .hint = "HART Dry-Well",
          .shown = false,
          .windowClass = hartWellModel().windowClass,
          .factory = hartSourceFactory(hartWellModel()),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Hart Furnace",
          .tab = "Fluke Calibration",
          .palettePosition = 2,
          .label = " Hart Furnace",
          .hint = "HART Furnace",
          .shown = false,
          .windowClass = hartFurnaceModel().windowClass,
          .factory = hartSourceFactory(hartFurnaceModel()),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Fluke 9142P Well",
          .tab = "Fluke Calibration",
          .palettePosition = 3,
          .label = "9142P Well",
          .hint = "Fluke 9142P Metrology Well",
          .shown = false,
          .windowClass = hartWellModel().windowClass,
          .factory = hartSourceFactory(hartWellModel()),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = well9142(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
          .side = slot::side({"Reference Probe (P model)", "Reference Sensor (CALC1:DATA)", "User Input (CALC2:DATA)"}),
      },
      {
          .name = "Hart Surface Probe Calibrator",
          .tab = "Fluke Calibration",
          .palettePosition = 6,
          .label = "Hart Surface Probe Calibrator",
          .hint = "Hart Surface Calibrator",
          .shown = false,
          .windowClass = hartSurfaceProbeModel().windowClass,
          .factory = hartSourceFactory(hartSurfaceProbeModel()),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Hart 7012 Calibration Bath",
          .tab = "Fluke Calibration",
          .palettePosition = 8,
          .label = "Hart Calibration Bath",
          .hint = "Hart 7012 Calibration Bath",
          .shown = false,
          .windowClass = hart7012Model().windowClass,
          .factory = hartSourceFactory(hart7012Model()),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcOrIndicatorRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Fluke Compact Bath",
          .tab = "Fluke Calibration",
          .palettePosition = 9,
          .label = "Fluke Compact Bath",
          .hint = "Fluke Compact Bath",
          .shown = false,
          .windowClass = hartWellModel().windowClass,
          .factory = hartSourceFactory(hartWellModel()),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Fluke Micro Bath",
          .tab = "Fluke Calibration",
          .palettePosition = 10,
          .label = "Fluke Micro Bath",
          .hint = "Fluke Micro Bath",
          .shown = false,
          .windowClass = hartWellModel().windowClass,
          .factory = hartSourceFactory(hartWellModel()),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = {"Proc", "Indicator", "Ref Sens"}, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Julabo Calibration Bath",
          .tab = "Julabo",
          .palettePosition = 1,
          .label = "Julabo Calibration Bath",
          .hint = "Julabo Calibration Bath",
          .shown = false,
          .windowClass = JulaboBath::kWindowClass,
          .factory = factoryOf<JulaboBath>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Bath  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
          .side = slot::side({"Circulator"}),
      },
      {
          .name = "Lauda Ecoline Staredition",
          .tab = "Lauda",
          .palettePosition = 1,
          .label = "ECOLINE Staredition",
          .hint = "Lauda Ecoline Staredition",
          .shown = false,
          .windowClass = laudaModel().windowClass,
          .factory = factoryOf<LaudaBath>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::ComPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Block  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
      {
          .name = "Haake B7 Liquid Bath",
          .tab = "Thermo Haake",
          .palettePosition = 1,
          .label = "Thermo Haake Liquid Bath",
          .hint = "Thermo Haake Liquid Bath",
          .shown = false,
          .windowClass = haakeModel().windowClass,
          .factory = factoryOf<HaakeBath>(),
          .kind = CatalogueKind::Source,
          .placement = Placement::AnyPort,
          .setUp = set_up::setpointRows(),
          .channelTable = DeviceKind{.tag = " Bath  ", .referenceRule = kProcRows, .setpointKind = true, .handsOver = true},
      },
  });
}

}  // namespace vantrel
