/*
 * Describes the precision family's catalogue as data and hands it to familyEntries under
 * "precision". Each thermometer entry takes its window class and factory from its model function,
 * and its fields and side settings from the interface-slot lists. Both switchbox entries get a
 * factory for their box kind and share one side-setting list and window set-up.
 */
#include "devices/precision/precision_entries.h"

#include "devices/framework/instrument_entry.h"
#include "devices/precision/interface_slots.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox.h"

namespace vantrel {

namespace {

// The kind is captured by value; the string argument is ignored, and each call makes a new
// Switchbox.
InstrumentFactory switchboxFactory(BoxKind kind) {
  return [kind](const std::string&) { return std::make_unique<Switchbox>(kind); };
}

// A box keeps its channel count, its position and each channel's standard (PRT) or type (TC).
std::vector<SideSetting> switchboxSide() {
  // "Channels" and "Position", then a Standard and a Type name for each channel 1 to 16,
  // interleaved. That makes 34 names, whatever the box kind.
  std::vector<std::string> names = {"Channels", "Position"};
  for (int c = 1; c <= 16; ++c) {
    names.push_back("Channel " + std::to_string(c) + " Standard");
    names.push_back("Channel " + std::to_string(c) + " Type");
  }
  return slot::side(names);
}

// Switchboxes start themselves and run their "Test" once shown.
WindowSetUp switchboxWindow() {
  // No header; the window starts itself and runs its test.
  WindowSetUp s;
  s.header = false;
  s.startAndTest = true;
  return s;
}

}  // namespace

// The RT-52 and Martel accept any port, and the rest need a COM port. Links are served only by the
// RT-52 (option 7) and RT-37 (option 1). The switchboxes and the Martel are not shown, and the
// RT-37 has no side settings.
std::vector<InstrumentEntry> precisionEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("precision", {
      {
          .name = "Brenlow RT-52",
          .tab = "Brenlow",
          .palettePosition = 9,
          .label = "RT-52",
          .hint = "RT-52 Thermometer",
          .windowClass = rt52Model().windowClass,
          .factory = factoryOf<PrecisionThermometer>(rt52Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " RT-52  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = rt52Slots(),
          .side = slot::side({"Channel B Master Switchbox Kind"}),
          .link = LinkServing{.option = 7, .caption = "Brenlow RT-52"},
          .relinksSwitchboxes = true,
      },
      {
          .name = "Brenlow RT-37",
          .tab = "Brenlow",
          .palettePosition = 10,
          .label = "RT-37",
          .hint = "RT-37 Thermometer",
          .windowClass = rt37Model().windowClass,
          .factory = factoryOf<PrecisionThermometer>(rt37Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " RT-37  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = rt37Slots(),
          .link = LinkServing{.option = 1, .caption = "Brenlow RT-37"},
          .relinksSwitchboxes = true,
      },
      {
          .name = "Brenlow RT-32",
          .tab = "Brenlow",
          .palettePosition = 12,
          .label = "RT-32",
          .hint = "RT-32 Bridge",
          .windowClass = rt32Model().windowClass,
          .factory = factoryOf<PrecisionThermometer>(rt32Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " RT-32  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = rt32Slots(),
          .side = slot::side({"Channel B Master Switchbox Kind"}),
          .relinksSwitchboxes = true,
      },
      {
          .name = "Brenlow PRT Switch",
          .tab = "Brenlow",
          .palettePosition = 15,
          .label = "      Brenlow                  PRT          Switch",
          .hint = "PRT Switch",
          .shown = false,
          .windowClass = Switchbox::kPrtWindowClass,
          .factory = switchboxFactory(BoxKind::PRT),
          .kind = CatalogueKind::Switchbox,
          .placement = Placement::ComPort,
          .setUp = switchboxWindow(),
          .side = switchboxSide(),
      },
      {
          .name = "Brenlow TC Switch",
          .tab = "Brenlow",
          .palettePosition = 16,
          .label = "      Brenlow Thermocouple Switch",
          .hint = "PRT Switch",
          .shown = false,
          .windowClass = Switchbox::kTcWindowClass,
          .factory = switchboxFactory(BoxKind::TC),
          .kind = CatalogueKind::Switchbox,
          .placement = Placement::ComPort,
          .setUp = switchboxWindow(),
          .side = switchboxSide(),
      },
      {
          .name = "Martel 3001",
          .tab = "Martel",
          .palettePosition = 1,
          .label = "Martel 3001 Calibrator",
          .hint = "Martel 3001 Calibrator",
          .shown = false,
          .windowClass = martel3001Model().windowClass,
          .factory = factoryOf<PrecisionThermometer>(martel3001Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " M3001  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = martelSlots(),
          .side = martelSideSettings(),
          .relinksSwitchboxes = true,
      },
  });
}

}  // namespace vantrel
