/*
 * Registers the same bridges and F-series thermometers in two parts. First, registerBridges adds
 * one factory per window class to the instrument registry. Then registerEntries registers each
 * catalogue entry with registerInstrument under the family "bridges". Entries here carry no
 * factory of their own: the factories are keyed by the same window class strings the entries name,
 * so the two spellings have to agree. Each entry names a simulation profile equal to its own name,
 * except the SB250 switchboxes, which give a reason for having none.
 */
#include "devices/bridges/bridge_registry.h"

#include "devices/bridges/dravik.h"
#include "devices/bridges/f150.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/interface_slots.h"
#include "devices/bridges/olvex.h"
#include "devices/bridges/switchbox_bridges.h"
#include "devices/framework/instrument_entry.h"
#include "devices/framework/instrument_registry.h"

namespace vantrel {

namespace {

// One row more than the channel count, named "Channel 1" onward. The selected text ("2 Channel" or
// "8 Channel") has to match the F200 "Channels" choice exactly.
WindowSetUp f200(int channels) {
  std::vector<std::string> names;
  for (int i = 1; i <= channels; ++i) names.push_back("Channel " + std::to_string(i));
  WindowSetUp s = set_up::rows(channels + 1, names);
  s.selected = {std::to_string(channels) + " Channel"};
  s.shownControls = {"probe group"};
  return s;
}

// Three rows, the single F250 without switchboxes selected, and F250 channel nodes enabled for the
// SB250 placement.
WindowSetUp f250() {
  WindowSetUp s = set_up::rows(3);
  s.selected = {"Single F250 - No Switchboxes"};
  s.f250ChannelNodes = true;
  return s;
}

// The SB250 boxes have no window: placing one on an F250 channel configures the F250's.
WindowSetUp noWindow() {
  // A default set-up with just the header turned off.
  WindowSetUp s;
  s.header = false;
  return s;
}

// The family's catalogue entries, each in its place among its palette tab's icons.
void registerEntries() {
  // The Olvex shows front panel readings in its side slot and serves link option 3.
  registerInstrument({
      .name = "Brenlow Olvex",
      .family = "bridges",
      .tab = "Brenlow",
      .palettePosition = 6,
      .label = "Olvex",
      .hint = "Brenlow Olvex Precision Thermometer",
      .windowClass = "TOlvexWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = "Olvex  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = olvexSlots(),
      .side = slot::side({"Front panel readings"}),
      .link = LinkServing{.option = 3, .caption = "Brenlow Olvex"},
      .simProfile = "Brenlow Olvex",
  });
  registerInstrument({
      .name = "Brenlow Dravik-MS",
      .family = "bridges",
      .tab = "Brenlow",
      .palettePosition = 7,
      .label = "Dravik",
      .hint = "Brenlow Dravik Precision Thermometer",
      .windowClass = "TDravikWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = "Dravik  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"Monitoring Time"}),
      .link = LinkServing{.option = 2, .caption = "Brenlow Dravik"},
      .simProfile = "Brenlow Dravik-MS",
  });
  // The Dravik switchbox variant is hidden from the palette, relinks switchboxes, and has its own
  // window class, fields and link option 5, while sharing the "Dravik  " channel table tag.
  registerInstrument({
      .name = "Brenlow Dravik-SB",
      .family = "bridges",
      .tab = "Brenlow",
      .palettePosition = 8,
      .label = "Dravik SB",
      .hint = "Brenlow Dravik Precision Thermometer",
      .shown = false,
      .windowClass = "TDravikSBWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = "Dravik  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = dravikSBSlots(),
      .side = slot::side({"Monitoring Time"}),
      .link = LinkServing{.option = 5, .caption = "Brenlow Dravik + S'Boxes"},
      .relinksSwitchboxes = true,
      .simProfile = "Brenlow Dravik-SB",
  });
  // Sits at palette position 14 on the Brenlow tab. The side slots add the settings of channels 10
  // to 19 to the front panel readings.
  registerInstrument({
      .name = "Brenlow Olvex-SB",
      .family = "bridges",
      .tab = "Brenlow",
      .palettePosition = 14,
      .label = "Olvex + S'Boxes",
      .hint = "Brenlow Olvex Precision Thermometer",
      .shown = false,
      .windowClass = "TOlvexSBWindow",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = "Olvex  ", .marker = MarkerConvention::IndexPlusOne},
      .fields = olvexSBSlots(),
      .side = slot::side({"Front panel readings", "Chans 10-19 Function", "Chans 10-19 Reference Resistor", "Chans 10-19 Current", "Chans 10-19 Range", "Chans 10-19 Convert Ratio"}),
      .link = LinkServing{.option = 6, .caption = "Brenlow Olvex + S'Boxes"},
      .relinksSwitchboxes = true,
      .simProfile = "Brenlow Olvex-SB",
  });
  // Both F200 entries name "TF200Window"; the single factory registered under it picks 2 or 8
  // channels from the name it receives.
  registerInstrument({
      .name = "ASL F200 2-Chan",
      .family = "bridges",
      .tab = "ASL",
      .palettePosition = 1,
      .label = "F200-2",
      .hint = "F200 2-Channel",
      .windowClass = "TF200Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = f200(2),
      .channelTable = DeviceKind{.tag = " F200  "},
      .side = slot::side({"Channels", "Units"}),
      .simProfile = "ASL F200 2-Chan",
  });
  registerInstrument({
      .name = "ASL F200 8-Chan",
      .family = "bridges",
      .tab = "ASL",
      .palettePosition = 2,
      .label = "F200-8",
      .hint = "F200 8-Channel",
      .windowClass = "TF200Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = f200(8),
      .channelTable = DeviceKind{.tag = " F200  "},
      .side = slot::side({"Channels", "Units"}),
      .simProfile = "ASL F200 8-Chan",
  });
  // The F250's side slots list its configuration, its two 16-channel groups, the serial settings
  // text and the units of A and B.
  registerInstrument({
      .name = "ASL F250 Precision Thermometer",
      .family = "bridges",
      .tab = "ASL",
      .palettePosition = 3,
      .label = "F250",
      .hint = "F250 Precision Thermometer",
      .windowClass = "TF250Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = f250(),
      .channelTable = DeviceKind{.tag = " F250  "},
      .fields = f250Slots(),
      .side = slot::side({"Configuration", "16 Channel A", "16 Channel B", "19200,n, 8, 2", "Units A", "Units B"}),
      .simProfile = "ASL F250 Precision Thermometer",
  });
  // Empty window class and no simulation profile: the switchbox is placed on an F250 channel, so
  // noSimProfileBecause takes the place of simProfile.
  registerInstrument({
      .name = "ASL SB250 8 Chan Switchbox",
      .family = "bridges",
      .tab = "ASL",
      .palettePosition = 4,
      .label = "SB250-8",
      .hint = "8 channel F250 switchbox",
      .windowClass = "",
      .kind = CatalogueKind::Switchbox,
      .placement = Placement::F250Channel,
      .setUp = noWindow(),
      .noSimProfileBecause = "it is read through the F250 it sits on",
  });
  registerInstrument({
      .name = "ASL SB250 16 Chan Switchbox",
      .family = "bridges",
      .tab = "ASL",
      .palettePosition = 5,
      .label = "SB250-16",
      .hint = "16 channel F250 switchbox",
      .windowClass = "",
      .kind = CatalogueKind::Switchbox,
      .placement = Placement::F250Channel,
      .setUp = noWindow(),
      .noSimProfileBecause = "it is read through the F250 it sits on",
  });
  // The F150 window class is served by a PHP601 built from f150Model, with a channel marker of
  // index plus one.
  registerInstrument({
      .name = "ASL F150 Precision Thermometer",
      .family = "bridges",
      .tab = "ASL",
      .palettePosition = 6,
      .label = "F150",
      .hint = "F150 Precision Thermometer",
      .windowClass = "TF150Window",
      .kind = CatalogueKind::Thermometer,
      .placement = Placement::ComPort,
      .setUp = set_up::header(),
      .channelTable = DeviceKind{.tag = " F150  ", .marker = MarkerConvention::IndexPlusOne},
      .side = slot::side({"A Expansion Fitted", "B Expansion Fitted"}),
      .simProfile = "ASL F150 Precision Thermometer",
  });
}

}  // namespace

void registerBridges() {
  InstrumentRegistry& r = instrumentRegistry();
  // Each factory ignores the name it is given, except the F200 one.
  r.add("TOlvexWindow", [](const std::string&) { return std::make_unique<Olvex>(); });
  r.add("TDravikWindow", [](const std::string&) { return std::make_unique<Dravik>(); });
  r.add("TOlvexSBWindow", [](const std::string&) { return std::make_unique<OlvexSB>(); });
  r.add("TDravikSBWindow", [](const std::string&) { return std::make_unique<DravikSB>(); });
  r.add("TF250Window", [](const std::string&) { return std::make_unique<F250>(); });
  // A name containing "8-Chan" gives 8 channels and anything else gives 2. For example, "ASL F200
  // 8-Chan" gives 8 and "ASL F200 2-Chan" gives 2.
  r.add("TF200Window", [](const std::string& name) {
    return std::make_unique<F200>(name.find("8-Chan") != std::string::npos ? 8 : 2);
  });
  // The F150 has no class of its own: a PHP601 runs with the F150 model's timing, reading length
  // and expansion channels.
  r.add("TF150Window", [](const std::string&) { return std::make_unique<PHP601>(f150Model()); });
  // Catalogue entries are registered after the window-class factories.
  registerEntries();
}

}  // namespace vantrel
