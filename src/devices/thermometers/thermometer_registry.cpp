/*
 * Fills the shared instrument registry for the thermometer family in two stages:
 * registerThermometers first maps each window class to a factory that builds the matching
 * instrument object, then calls registerEntries, which passes every catalogue entry to
 * registerInstrument with family "thermometers" and a simProfile equal to its name. The two stages
 * meet only through window class names: factories are keyed by model windowClass fields and
 * kWindowClass constants, while the entries spell their classes as literal text, so a class
 * renamed in one place only no longer matches the other. The four loggers sharing one window class
 * are told apart by name inside their single factory.
 */
#include "devices/thermometers/thermometer_registry.h"

#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/thermometers/anville.h"
#include "devices/thermometers/dostmann_atp4200.h"
#include "devices/thermometers/dostmann_p600.h"
#include "devices/thermometers/hart_readout.h"
#include "devices/thermometers/jofra_dti.h"
#include "devices/thermometers/php_601.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scpi_readouts.h"

namespace vantrel {

namespace {

// One row per channel plus one, the model text, and the family and channel count preselected;
// anville(model, "4x0", 16) gives rows(17) and selected {"4x0", "16"}, with the moved-in strings
// overwriting what rows put there.
WindowSetUp anville(std::string model, std::string family, int channels) {
  WindowSetUp s = set_up::rows(channels + 1);
  s.modelText = std::move(model);
  s.selected = {std::move(family), std::to_string(channels)};
  return s;
}

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // Its window class is written out here; its factory comes from the P600 loop in
  // registerThermometers, keyed by rt40Model().windowClass.
  registerInstrument({
      .name = "Brenlow RT -40",
      .family = "thermometers",
      .tab = "Brenlow",
      .palettePosition = 13,
      .label = "RT-40",
      .hint = "Brenlow RT-40",
      .windowClass = "TRT40Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " RT 40 ", .marker = MarkerConvention::IndexPlusOne},
      .simProfile = "Brenlow RT -40",
  });
  // The four loggers all name TAnville415Window, the one class the single name-reading factory in
  // registerThermometers is added under; they differ in name, palette position and set-up (8 or 16
  // channels, family 4x5 or 4x0).
  registerInstrument({
      .name = "Anville 415",
      .family = "thermometers",
      .tab = "Anville",
      .palettePosition = 1,
      .label = "415",
      .hint = "415 Datalogger",
      .shown = false,
      .windowClass = "TAnville415Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = anville("Anville 415", "4x5", 8),
      .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      .simProfile = "Anville 415",
  });
  registerInstrument({
      .name = "Anville 425",
      .family = "thermometers",
      .tab = "Anville",
      .palettePosition = 2,
      .label = "425",
      .hint = "425 Datalogger",
      .shown = false,
      .windowClass = "TAnville415Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = anville("Anville 425", "4x5", 16),
      .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      .simProfile = "Anville 425",
  });
  registerInstrument({
      .name = "Anville 410",
      .family = "thermometers",
      .tab = "Anville",
      .palettePosition = 3,
      .label = "410",
      .hint = "410 Datalogger",
      .shown = false,
      .windowClass = "TAnville415Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = anville("Anville 410", "4x0", 8),
      .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      .simProfile = "Anville 410",
  });
  registerInstrument({
      .name = "Anville 420",
      .family = "thermometers",
      .tab = "Anville",
      .palettePosition = 4,
      .label = "420",
      .hint = "420 Datalogger",
      .shown = false,
      .windowClass = "TAnville415Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = anville("Anville 420", "4x0", 16),
      .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      .simProfile = "Anville 420",
  });
  // This entry and the next four on the same tab use Placement::AnyPort; every other entry here
  // uses ComPort. Its set-up is five rows with no labels.
  registerInstrument({
      .name = "Hart 1529 Chub",
      .family = "thermometers",
      .tab = "Fluke Calibration",
      .palettePosition = 4,
      .label = "1529 Chub E-4",
      .hint = "HART 1529",
      .shown = false,
      .windowClass = "THART1529Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(5),
      .channelTable = DeviceKind{.tag = " HART 1529  "},
      .simProfile = "Hart 1529 Chub",
  });
  // Three rows with two channel labels, the same shape as the entry after next and the entry
  // labelled Ch A and Ch B; these three are the only labelled row set-ups here.
  registerInstrument({
      .name = "Hart Black Stack",
      .family = "thermometers",
      .tab = "Fluke Calibration",
      .palettePosition = 5,
      .label = "Black Stack",
      .hint = "Hart Black Stack",
      .shown = false,
      .windowClass = "TBlackStackWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(3, {"Ch 1", "Ch 2"}),
      .channelTable = DeviceKind{.tag = " Hart 1560  "},
      .simProfile = "Hart Black Stack",
  });
  // Two rows; it shares its channel-table tag with the first entry on this tab.
  registerInstrument({
      .name = "Hart 1502 Readout",
      .family = "thermometers",
      .tab = "Fluke Calibration",
      .palettePosition = 7,
      .label = "1502 Readout",
      .hint = "Hart 1502 Readout",
      .shown = false,
      .windowClass = "THART1520Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(2),
      .channelTable = DeviceKind{.tag = " HART 1529  "},
      .simProfile = "Hart 1502 Readout",
  });
  registerInstrument({
      .name = "1586A Super-DAQ",
      .family = "thermometers",
      .tab = "Fluke Calibration",
      .palettePosition = 11,
      .label = "1586A Super-DAQ",
      .hint = "Fluke 1586A Super-DAQ",
      .shown = false,
      .windowClass = "TSuperDAQWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::rows(3, {"Ch 1", "Ch 2"}),
      .channelTable = DeviceKind{.tag = " Fluke 1586  "},
      .simProfile = "1586A Super-DAQ",
  });
  // Besides the header set-up it carries one side slot, "Ohms"; three entries in this list have
  // side slots, holding one, two and three names.
  registerInstrument({
      .name = "Fluke 1551A STIK",
      .family = "thermometers",
      .tab = "Fluke Calibration",
      .palettePosition = 12,
      .label = "FLUKE 1551A STIK",
      .hint = "Fluke 1551A STIK",
      .shown = false,
      .windowClass = "TFlukeSTIKWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::AnyPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Fluke 1551A "},
      .side = slot::side({"Ohms"}),
      .simProfile = "Fluke 1551A STIK",
  });
  registerInstrument({
      .name = "Jofra DTI-1000",
      .family = "thermometers",
      .tab = "Jofra",
      .palettePosition = 2,
      .label = "Jofra DTI-1000 Reference Thermometer",
      .hint = "DTI-1000 Reference Thermometer",
      .shown = false,
      .windowClass = "TJofraDTIWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::rows(3, {"Ch A", "Ch B"}),
      .channelTable = DeviceKind{.tag = " DTI-1000  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"Channel A Units", "Channel B Units"}),
      .simProfile = "Jofra DTI-1000",
  });
  registerInstrument({
      .name = "Dostmann 600",
      .family = "thermometers",
      .tab = "Dostmann",
      .palettePosition = 1,
      .label = "P600 Series",
      .hint = "Series 600 Thermometer",
      .shown = false,
      .windowClass = "TDostmann600Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Dost 600  ", .marker = MarkerConvention::IndexPlusOne},
      .simProfile = "Dostmann 600",
  });
  registerInstrument({
      .name = "Dostmann ATP4200",
      .family = "thermometers",
      .tab = "Dostmann",
      .palettePosition = 2,
      .label = "Dostmann ATP4200",
      .hint = "ATP4200 Precision Thermometer",
      .shown = false,
      .windowClass = "TDostmann4200Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Dostm 4200  ", .marker = MarkerConvention::IndexPlusOne},
      .simProfile = "Dostmann ATP4200",
  });
  // The only entry on its tab here whose channel table leaves marker at its default; the other two
  // set IndexPlusOne.
  registerInstrument({
      .name = "Dostmann DDM1000",
      .family = "thermometers",
      .tab = "Dostmann",
      .palettePosition = 3,
      .label = "Dostmann DDM1000",
      .hint = "Dostmann DDM1000 Precision Thermometer",
      .shown = false,
      .windowClass = "TDostmannDMM1000Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Dostm 1000  "},
      .simProfile = "Dostmann DDM1000",
  });
  registerInstrument({
      .name = "Prema 3040 Precision Thermometer",
      .family = "thermometers",
      .tab = "PREMA",
      .palettePosition = 1,
      .label = "Prema 3040",
      .hint = "Prema 3040 Precision Thermometer",
      .shown = false,
      .windowClass = "TPrema3040Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " Prema 3040  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"Front Probe", "Rear Probe", "CJC on B"}),
      .simProfile = "Prema 3040 Precision Thermometer",
  });
  registerInstrument({
      .name = "AOiP PHP 601",
      .family = "thermometers",
      .tab = "AOiP",
      .palettePosition = 1,
      .label = "PHP 601",
      .hint = "AOiP PHP 601",
      .shown = false,
      .windowClass = "TPHP601Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " PHP 601  ", .marker = MarkerConvention::IndexPlusOne},
      .simProfile = "AOiP PHP 601",
  });
}

}  // namespace

// Adds the factories first and the catalogue entries last, all through the one registry reference
// taken here.
void registerThermometers() {
  InstrumentRegistry& r = instrumentRegistry();
  // The pointer m is captured by value, so each iteration's lambda keeps its own model; it points
  // at the object the model function returned a reference to, which must outlive the registered
  // factory. These factories ignore their name argument and hand *m to the constructor on every
  // call.
  for (const P600Model* m : {&p600Model(), &rt40Model()})
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<DostmannP600>(*m); });
  for (const Atp4200Model* m : {&atp4200Model(), &ddm1000Model()})
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<DostmannAtp4200>(*m); });
  // The only factory here that reads its name argument: anvilleModel(name) picks the model, which
  // lets one class key serve four catalogue entries.
  r.add("TAnville415Window", [](const std::string& name) { return std::make_unique<Anville>(anvilleModel(name)); });
  r.add(JofraDti::kWindowClass, [](const std::string&) { return std::make_unique<JofraDti>(); });
  r.add(Hart1502::kWindowClass, [](const std::string&) { return std::make_unique<Hart1502>(); });
  r.add(Hart1529::kWindowClass, [](const std::string&) { return std::make_unique<Hart1529>(); });
  r.add("TPrema3040Window", [](const std::string&) { return std::make_unique<Prema3040>(); });
  r.add("TPHP601Window", [](const std::string&) { return std::make_unique<PHP601>(); });
  // One factory per model pointer in scpiReadoutModels(), each keyed by that model's own window
  // class; which models there are is decided by that list.
  for (const ScpiReadoutModel* m : scpiReadoutModels())
    r.add(m->windowClass, [m](const std::string&) { return std::make_unique<ScpiReadout>(*m); });
  // Entries go in after every factory has been added.
  registerEntries();
}

}  // namespace vantrel
