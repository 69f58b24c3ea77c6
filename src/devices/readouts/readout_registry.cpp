/*
 * Makes the precision readouts known to the instrument registry in two steps: a factory per window
 * class, then a catalogue entry per instrument naming that class. The entries repeat those of
 * readout_entries.cpp, with the family written out and a simulation profile equal to each name.
 * Their window classes are literal strings rather than values taken from the models, so each
 * literal has to stay equal to the class its factory is registered under.
 */
#include "devices/readouts/readout_registry.h"

#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/interface_slots.h"
#include "devices/readouts/rt31.h"
#include "devices/readouts/two_input_thermometer.h"

namespace vantrel {

namespace {

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // Equal to RT31::kWindowClass, the class the RT-31 factory is added under in registerReadouts.
  registerInstrument({
      .name = "Brenlow RT-31",
      .family = "readouts",
      .tab = "Brenlow",
      .palettePosition = 11,
      .label = "RT-31",
      .hint = "Brenlow RT-31",
      .windowClass = "TRT31Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " RT-31  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"Sensor", "Input A Units", "Input B Units"}),
      .simProfile = "Brenlow RT-31",
  });
  // Equal to tempmasterModel().windowClass; the Labcal Plus entry below likewise matches
  // labcalPlusModel().windowClass.
  registerInstrument({
      .name = "Labfacility Tempmaster",
      .family = "readouts",
      .tab = "Labfacility",
      .palettePosition = 1,
      .label = "Tempmaster Digital Thermometer",
      .hint = "Tempmaster Digital Thermometer",
      .windowClass = "TTempmasterWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Tempmaster  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"Input A Units", "Input B Units"}),
      .simProfile = "Labfacility Tempmaster",
  });
  registerInstrument({
      .name = "Labcal Plus",
      .family = "readouts",
      .tab = "Labfacility",
      .palettePosition = 2,
      .label = "Labcal Plus Digital Thermometer",
      .hint = "Labcal Plus Digital Thermometer",
      .windowClass = "TLabCalPlusWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Labcal  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"Input A Units", "Input B Units"}),
      .simProfile = "Labcal Plus",
  });
  registerInstrument({
      .name = "Cropico 3001",
      .family = "readouts",
      .tab = "Cropico",
      .palettePosition = 1,
      .label = "Cropico 3001 Precision Thermometer",
      .hint = "Cropico Series 3000 Thermometer",
      .windowClass = "TCropico3001Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Cropico 3001  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = cropicoSlots(),
      .link = LinkServing{.option = 4, .caption = "Cropico 3000"},
      .simProfile = "Cropico 3001",
  });
  // Registered, but with shown set to false, like its entry in readout_entries.cpp.
  registerInstrument({
      .name = "Techne Accu-Temp ll",
      .family = "readouts",
      .tab = "Techne",
      .palettePosition = 5,
      .label = "Tecal Accu-Temp ll",
      .hint = "Tecal Accu-Temp ll",
      .shown = false,
      .windowClass = "TAccuTemp2Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Accu-Temp ll  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = cropicoSlots(),
      .simProfile = "Techne Accu-Temp ll",
  });
}

}  // namespace

// Factories are added before registerEntries runs; each factory ignores its string argument and
// builds a fresh instrument.
void registerReadouts() {
  InstrumentRegistry& r = instrumentRegistry();
  for (const ConfScanModel* m : confScanModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<ConfScanReadout>(*m); });
  // twoInputModels returns pointers to function-local statics, so each captured pointer stays
  // valid for every later call; every window built gets its own TwoInputThermometer holding a
  // reference to the shared model.
  for (const TwoInputModel* m : twoInputModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<TwoInputThermometer>(*m); });
  // The RT-31 has no model: its commands and settings are fixed in rt31.cpp.
  r.add(RT31::kWindowClass, [](const std::string&) { return std::make_unique<RT31>(); });
  registerEntries();
}

}  // namespace vantrel
