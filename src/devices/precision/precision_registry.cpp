/*
 * Registers with the instrument registry a factory for each precision model and each switchbox
 * kind, keyed by window class. It then registers the family's six catalogue entries through
 * registerInstrument, each with family "precision" and a simProfile that repeats its name. The
 * entries' window classes are string literals here, so they do not follow changes to a model's
 * windowClass or to the Switchbox constants.
 */
#include "devices/precision/precision_registry.h"

#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/precision/interface_slots.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox.h"

namespace vantrel {

namespace {

// A box keeps its channel count, its position and each channel's standard (PRT) or type (TC).
std::vector<SideSetting> switchboxSide() {
  // Same 34 names as in precision_entries.cpp. Each file keeps its own copy in an unnamed
  // namespace, so the two do not clash.
  std::vector<std::string> names = {"Channels", "Position"};
  for (int c = 1; c <= 16; ++c) {
    names.push_back("Channel " + std::to_string(c) + " Standard");
    names.push_back("Channel " + std::to_string(c) + " Type");
  }
  return slot::side(names);
}

// Switchboxes start themselves and run their "Test" once shown.
WindowSetUp switchboxWindow() {
  // Header off; the switchbox starts itself and runs "Test" once shown.
  WindowSetUp s;
  s.header = false;
  s.startAndTest = true;
  return s;
}

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // Only this entry and the RT-37 carry a LinkServing. The RT-52 and RT-32 name one side setting
  // for channel B's master box kind.
  registerInstrument({
      .name = "Brenlow RT-52",
      .family = "precision",
      .tab = "Brenlow",
      .palettePosition = 9,
      .label = "RT-52",
      .hint = "RT-52 Thermometer",
      .windowClass = "TRT52Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " RT-52  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = rt52Slots(),
      .side = slot::side({"Channel B Master Switchbox Kind"}),
      .link = LinkServing{.option = 7, .caption = "Brenlow RT-52"},
      .relinksSwitchboxes = true,
      .simProfile = "Brenlow RT-52",
  });
  registerInstrument({
      .name = "Brenlow RT-37",
      .family = "precision",
      .tab = "Brenlow",
      .palettePosition = 10,
      .label = "RT-37",
      .hint = "RT-37 Thermometer",
      .windowClass = "TRT37Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " RT-37  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = rt37Slots(),
      .link = LinkServing{.option = 1, .caption = "Brenlow RT-37"},
      .relinksSwitchboxes = true,
      .simProfile = "Brenlow RT-37",
  });
  registerInstrument({
      .name = "Brenlow RT-32",
      .family = "precision",
      .tab = "Brenlow",
      .palettePosition = 12,
      .label = "RT-32",
      .hint = "RT-32 Bridge",
      .windowClass = "TRT32Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " RT-32  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = rt32Slots(),
      .side = slot::side({"Channel B Master Switchbox Kind"}),
      .relinksSwitchboxes = true,
      .simProfile = "Brenlow RT-32",
  });
  // The two switchbox entries differ only in name, palette position, label, window class and
  // profile; both are hidden.
  registerInstrument({
      .name = "Brenlow PRT Switch",
      .family = "precision",
      .tab = "Brenlow",
      .palettePosition = 15,
      .label = "      Brenlow                  PRT          Switch",
      .hint = "PRT Switch",
      .shown = false,
      .windowClass = "TSwitchboxWindow",
      .kind = CatalogueKind::Switchbox,
      .placement = Placement::ComPort,
      .setUp = switchboxWindow(),
      .side = switchboxSide(),
      .simProfile = "Brenlow PRT Switch",
  });
  registerInstrument({
      .name = "Brenlow TC Switch",
      .family = "precision",
      .tab = "Brenlow",
      .palettePosition = 16,
      .label = "      Brenlow Thermocouple Switch",
      .hint = "PRT Switch",
      .shown = false,
      .windowClass = "TTCSwitchboxWindow",
      .kind = CatalogueKind::Switchbox,
      .placement = Placement::ComPort,
      .setUp = switchboxWindow(),
      .side = switchboxSide(),
      .simProfile = "Brenlow TC Switch",
  });
  // Hidden, any port, on its own "Martel" tab. Its side settings cover what its record cannot
  // hold.
  registerInstrument({
      .name = "Martel 3001",
      .family = "precision",
      .tab = "Martel",
      .palettePosition = 1,
      .label = "Martel 3001 Calibrator",
      .hint = "Martel 3001 Calibrator",
      .shown = false,
      .windowClass = "TMartel3001Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " M3001  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = martelSlots(),
      .side = martelSideSettings(),
      .relinksSwitchboxes = true,
      .simProfile = "Martel 3001",
  });
}

}  // namespace

// Each factory captures its model by pointer and ignores the string argument, so every instance is
// built from that model. Factories are added before the entries are registered.
void registerPrecision() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const PrecisionModel* m : precisionModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<PrecisionThermometer>(*m); });
  r.add(Switchbox::kPrtWindowClass, [](const std::string&) { return std::make_unique<Switchbox>(BoxKind::PRT); });
  r.add(Switchbox::kTcWindowClass, [](const std::string&) { return std::make_unique<Switchbox>(BoxKind::TC); });
  registerEntries();
}

}  // namespace vantrel
