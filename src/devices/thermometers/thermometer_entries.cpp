/*
 * Builds the thermometer family's catalogue list as one brace-initialised table handed to
 * familyEntries under the family name "thermometers". Each entry ties palette data (tab, position,
 * label, hint, whether shown) to a window class, a factory that makes the instrument, the window's
 * set-up and a channel-table tag. Most entries build their factory with factoryOf over a class
 * and, where given, a model object whose windowClass also fills the entry, so the class name and
 * the factory come from one place. The four loggers on the same tab instead share one literal
 * window class, one factory lambda and the anville() set-up helper.
 */
#include "devices/thermometers/thermometer_entries.h"

#include "devices/framework/instrument_entry.h"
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

// The four Anville loggers share one window.
constexpr const char* kAnvilleWindow = "TAnville415Window";

// An Anville takes its model (its channel count and family) from its catalogue name.
InstrumentFactory anvilleFactory() {
  // Each call hands back a new lambda, and each call of that lambda builds a fresh instrument
  // owned by the returned unique_ptr. anvilleModel picks the model from whatever name string the
  // caller passes in, so the four logger entries can share this one factory and still get
  // different models.
  return [](const std::string& name) { return std::make_unique<Anville>(anvilleModel(name)); };
}

// Builds the window set-up for one logger model: the model text to show, the family and channel
// count to preselect, and one row per channel plus one. For example anville(model, "4x0", 8) gives
// rows(9), modelText equal to model and selected {"4x0", "8"}; with 16 channels it is rows(17) and
// {"4x0", "16"}.
WindowSetUp anville(std::string model, std::string family, int channels) {
  // The rows set-up is made first, so the two fields assigned after it overwrite whatever
  // set_up::rows left in modelText and selected.
  WindowSetUp s = set_up::rows(channels + 1);
  // The strings are taken by value and moved in, so callers passing temporaries pay no extra copy.
  s.modelText = std::move(model);
  // The channel count goes in as text, so 16 becomes "16"; the family comes first in the list.
  s.selected = {std::move(family), std::to_string(channels)};
  return s;
}

}  // namespace

// Returns a new vector on every call, in the order written here rather than palette order.
// palettePosition counts within a tab only, which is why two entries on different tabs can both
// hold 4 and a tab's only entry may start above 1. Every entry but the first sets shown to false;
// the first leaves it at its default. Some classes serve two models: factoryOf<DostmannP600> takes
// rt40Model() and p600Model(), factoryOf<DostmannAtp4200> takes atp4200Model() and ddm1000Model(),
// and three entries use ScpiReadout, each with its own model.
std::vector<InstrumentEntry> thermometerEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("thermometers", {
      {
          .name = "Brenlow RT -40",
          .tab = "Brenlow",
          .palettePosition = 13,
          .label = "RT-40",
          .hint = "Brenlow RT-40",
          .windowClass = rt40Model().windowClass,
          .factory = factoryOf<DostmannP600>(rt40Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " RT 40 ", .marker = MarkerConvention::IndexPlusOne},
      },
      {
          .name = "Anville 415",
          .tab = "Anville",
          .palettePosition = 1,
          .label = "415",
          .hint = "415 Datalogger",
          .shown = false,
          .windowClass = kAnvilleWindow,
          .factory = anvilleFactory(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = anville("Anville 415", "4x5", 8),
          .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      },
      {
          .name = "Anville 425",
          .tab = "Anville",
          .palettePosition = 2,
          .label = "425",
          .hint = "425 Datalogger",
          .shown = false,
          .windowClass = kAnvilleWindow,
          .factory = anvilleFactory(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = anville("Anville 425", "4x5", 16),
          .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      },
      {
          .name = "Anville 410",
          .tab = "Anville",
          .palettePosition = 3,
          .label = "410",
          .hint = "410 Datalogger",
          .shown = false,
          .windowClass = kAnvilleWindow,
          .factory = anvilleFactory(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = anville("Anville 410", "4x0", 8),
          .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      },
      {
          .name = "Anville 420",
          .tab = "Anville",
          .palettePosition = 4,
          .label = "420",
          .hint = "420 Datalogger",
          .shown = false,
          .windowClass = kAnvilleWindow,
          .factory = anvilleFactory(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = anville("Anville 420", "4x0", 16),
          .channelTable = DeviceKind{.tag = " 415  ", .marker = MarkerConvention::AlwaysStar},
      },
      {
          .name = "Hart 1529 Chub",
          .tab = "Fluke Calibration",
          .palettePosition = 4,
          .label = "1529 Chub E-4",
          .hint = "HART 1529",
          .shown = false,
          .windowClass = Hart1529::kWindowClass,
          .factory = factoryOf<Hart1529>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(5),
          .channelTable = DeviceKind{.tag = " HART 1529  "},
      },
      {
          .name = "Hart Black Stack",
          .tab = "Fluke Calibration",
          .palettePosition = 5,
          .label = "Black Stack",
          .hint = "Hart Black Stack",
          .shown = false,
          .windowClass = blackStackModel().windowClass,
          .factory = factoryOf<ScpiReadout>(blackStackModel()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(3, {"Ch 1", "Ch 2"}),
          .channelTable = DeviceKind{.tag = " Hart 1560  "},
      },
      {
          .name = "Hart 1502 Readout",
          .tab = "Fluke Calibration",
          .palettePosition = 7,
          .label = "1502 Readout",
          .hint = "Hart 1502 Readout",
          .shown = false,
          .windowClass = Hart1502::kWindowClass,
          .factory = factoryOf<Hart1502>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(2),
          .channelTable = DeviceKind{.tag = " HART 1529  "},
      },
      {
          .name = "1586A Super-DAQ",
          .tab = "Fluke Calibration",
          .palettePosition = 11,
          .label = "1586A Super-DAQ",
          .hint = "Fluke 1586A Super-DAQ",
          .shown = false,
          .windowClass = superDaqModel().windowClass,
          .factory = factoryOf<ScpiReadout>(superDaqModel()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::rows(3, {"Ch 1", "Ch 2"}),
          .channelTable = DeviceKind{.tag = " Fluke 1586  "},
      },
      {
          .name = "Fluke 1551A STIK",
          .tab = "Fluke Calibration",
          .palettePosition = 12,
          .label = "FLUKE 1551A STIK",
          .hint = "Fluke 1551A STIK",
          .shown = false,
          .windowClass = stikModel().windowClass,
          .factory = factoryOf<ScpiReadout>(stikModel()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::AnyPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Fluke 1551A "},
          .side = slot::side({"Ohms"}),
      },
      {
          .name = "Jofra DTI-1000",
          .tab = "Jofra",
          .palettePosition = 2,
          .label = "Jofra DTI-1000 Reference Thermometer",
          .hint = "DTI-1000 Reference Thermometer",
          .shown = false,
          .windowClass = JofraDti::kWindowClass,
          .factory = factoryOf<JofraDti>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::rows(3, {"Ch A", "Ch B"}),
          .channelTable = DeviceKind{.tag = " DTI-1000  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"Channel A Units", "Channel B Units"}),
      },
      {
          .name = "Dostmann 600",
          .tab = "Dostmann",
          .palettePosition = 1,
          .label = "P600 Series",
          .hint = "Series 600 Thermometer",
          .shown = false,
          .windowClass = p600Model().windowClass,
          .factory = factoryOf<DostmannP600>(p600Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Dost 600  ", .marker = MarkerConvention::IndexPlusOne},
      },
      {
          .name = "Dostmann ATP4200",
          .tab = "Dostmann",
          .palettePosition = 2,
          .label = "Dostmann ATP4200",
          .hint = "ATP4200 Precision Thermometer",
          .shown = false,
          .windowClass = atp4200Model().windowClass,
          .factory = factoryOf<DostmannAtp4200>(atp4200Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Dostm 4200  ", .marker = MarkerConvention::IndexPlusOne},
      },
      {
          .name = "Dostmann DDM1000",
          .tab = "Dostmann",
          .palettePosition = 3,
          .label = "Dostmann DDM1000",
          .hint = "Dostmann DDM1000 Precision Thermometer",
          .shown = false,
          .windowClass = ddm1000Model().windowClass,
          .factory = factoryOf<DostmannAtp4200>(ddm1000Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Dostm 1000  "},
      },
      {
          .name = "Prema 3040 Precision Thermometer",
          .tab = "PREMA",
          .palettePosition = 1,
          .label = "Prema 3040",
          .hint = "Prema 3040 Precision Thermometer",
          .shown = false,
          .windowClass = "TPrema3040Window",
          .factory = factoryOf<Prema3040>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " Prema 3040  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"Front Probe", "Rear Probe", "CJC on B"}),
      },
      {
          .name = "AOiP PHP 601",
          .tab = "AOiP",
          .palettePosition = 1,
          .label = "PHP 601",
          .hint = "AOiP PHP 601",
          .shown = false,
          .windowClass = "TPHP601Window",
          .factory = factoryOf<PHP601>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " PHP 601  ", .marker = MarkerConvention::IndexPlusOne},
      },
  });
}

}  // namespace vantrel
