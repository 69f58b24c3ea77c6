/*
 * Builds the catalogue entries of the five precision readouts and hands them to familyEntries
 * under the family name "readouts". Each entry ties together a palette tab and position, a window
 * class and a factory. For the Tempmaster, Labcal Plus, Cropico 3001 and Accu-Temp entries, the
 * window class and the factory both come from the same model function, so the two cannot drift
 * apart. The RT-31 instead takes its class from RT31::kWindowClass and is built without a model.
 */
#include "devices/readouts/readout_entries.h"

#include "devices/framework/instrument_entry.h"
#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/interface_slots.h"
#include "devices/readouts/rt31.h"
#include "devices/readouts/two_input_thermometer.h"

namespace vantrel {

namespace {

}  // namespace

// The side lists name settings of each instrument: "Sensor", "Input A Units" and "Input B Units"
// are the setting names that rt31.cpp and two_input_thermometer.cpp define, so a name changed on
// one side must change on the other. Only the RT-31 may sit on any port, only the Accu-Temp entry
// is marked not shown, and only the Cropico 3001 serves a link, as option 4.
std::vector<InstrumentEntry> readoutEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("readouts", {
      {
          .name = "Brenlow RT-31",
          .tab = "Brenlow",
          .palettePosition = 11,
          .label = "RT-31",
          .hint = "Brenlow RT-31",
          .windowClass = RT31::kWindowClass,
          .factory = factoryOf<RT31>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " RT-31  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"Sensor", "Input A Units", "Input B Units"}),
      },
      {
          .name = "Labfacility Tempmaster",
          .tab = "Labfacility",
          .palettePosition = 1,
          .label = "Tempmaster Digital Thermometer",
          .hint = "Tempmaster Digital Thermometer",
          .windowClass = tempmasterModel().windowClass,
          .factory = factoryOf<TwoInputThermometer>(tempmasterModel()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Tempmaster  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"Input A Units", "Input B Units"}),
      },
      {
          .name = "Labcal Plus",
          .tab = "Labfacility",
          .palettePosition = 2,
          .label = "Labcal Plus Digital Thermometer",
          .hint = "Labcal Plus Digital Thermometer",
          .windowClass = labcalPlusModel().windowClass,
          .factory = factoryOf<TwoInputThermometer>(labcalPlusModel()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Labcal  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"Input A Units", "Input B Units"}),
      },
      {
          .name = "Cropico 3001",
          .tab = "Cropico",
          .palettePosition = 1,
          .label = "Cropico 3001 Precision Thermometer",
          .hint = "Cropico Series 3000 Thermometer",
          .windowClass = cropico3001Model().windowClass,
          .factory = factoryOf<ConfScanReadout>(cropico3001Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Cropico 3001  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = cropicoSlots(),
          .link = LinkServing{.option = 4, .caption = "Cropico 3000"},
      },
      {
          .name = "Techne Accu-Temp ll",
          .tab = "Techne",
          .palettePosition = 5,
          .label = "Tecal Accu-Temp ll",
          .hint = "Tecal Accu-Temp ll",
          .shown = false,
          .windowClass = accuTemp2Model().windowClass,
          .factory = factoryOf<ConfScanReadout>(accuTemp2Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Accu-Temp ll  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = cropicoSlots(),
      },
  });
}

}  // namespace vantrel
