/*
 * Builds the catalogue entries of the "bridges" family as a list of InstrumentEntry values and
 * passes them through familyEntries. Small helpers supply the per-instrument pieces. Two produce
 * the window set-ups of the F200 and F250, one produces the windowless set-up of the SB250
 * switchboxes, and f200Factory makes a factory that builds an F200 with a fixed channel count. An
 * entry ties a window class and a factory to a palette tab and position, the channel table tag,
 * side slots and, for the Brenlow bridges, the link option. The two F200 entries share one window
 * class and differ only in the channel count baked into their factory and set-up. The SB250
 * entries have no factory and an empty window class, and are placed on an F250 channel.
 */
#include "devices/bridges/bridge_entries.h"

#include "devices/bridges/dravik.h"
#include "devices/bridges/f150.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/interface_slots.h"
#include "devices/bridges/olvex.h"
#include "devices/bridges/switchbox_bridges.h"
#include "devices/framework/instrument_entry.h"

namespace vantrel {

namespace {

// The two F200s share one window.
constexpr const char* kF200Window = "TF200Window";

// The channel count is captured by value, so the factory ignores the name string it is handed and
// always builds that count. F200's constructor turns any count other than 8 into 2.
InstrumentFactory f200Factory(int channels) {
  return [channels](const std::string&) { return std::make_unique<F200>(channels); };
}

// Asks set_up::rows for one row more than the channel count, naming only the channels. For 8 this
// is 9 rows named "Channel 1" to "Channel 8".
WindowSetUp f200(int channels) {
  std::vector<std::string> names;
  for (int i = 1; i <= channels; ++i) names.push_back("Channel " + std::to_string(i));
  WindowSetUp s = set_up::rows(channels + 1, names);
  // The selected text must match a choice of the F200 "Channels" setting exactly: 2 gives "2
  // Channel", 8 gives "8 Channel".
  s.selected = {std::to_string(channels) + " Channel"};
  s.shownControls = {"probe group"};
  return s;
}

// Three rows, with the single-F250-without-switchboxes configuration selected and F250 channel
// nodes turned on, which the SB250 entries' F250Channel placement depends on.
WindowSetUp f250() {
  WindowSetUp s = set_up::rows(3);
  s.selected = {"Single F250 - No Switchboxes"};
  s.f250ChannelNodes = true;
  return s;
}

// The SB250 boxes have no window: placing one on an F250 channel configures the F250's.
WindowSetUp noWindow() {
  // A default set-up with only the header turned off.
  WindowSetUp s;
  s.header = false;
  return s;
}

}  // namespace

// Palette positions are numbered within each tab: ASL uses 1 to 6 and Brenlow uses 6, 7, 8 and 14,
// so the same number can appear on both tabs. The channel table tags keep their trailing and
// leading spaces exactly as written. The two switchbox variants of the Brenlow bridges are hidden
// from the palette (shown = false) and set relinksSwitchboxes. The F150 reuses the PHP601 driver,
// parameterised by f150Model.
std::vector<InstrumentEntry> bridgeEntries() {
  // Each in its place among its palette tab's icons.
  return familyEntries("bridges", {
      {
          .name = "Brenlow Olvex",
          .tab = "Brenlow",
          .palettePosition = 6,
          .label = "Olvex",
          .hint = "Brenlow Olvex Precision Thermometer",
          .windowClass = "TOlvexWindow",
          .factory = factoryOf<Olvex>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = "Olvex  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = olvexSlots(),
          .side = slot::side({"Front panel readings"}),
          .link = LinkServing{.option = 3, .caption = "Brenlow Olvex"},
      },
      {
          .name = "Brenlow Dravik-MS",
          .tab = "Brenlow",
          .palettePosition = 7,
          .label = "Dravik",
          .hint = "Brenlow Dravik Precision Thermometer",
          .windowClass = "TDravikWindow",
          .factory = factoryOf<Dravik>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = "Dravik  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"Monitoring Time"}),
          .link = LinkServing{.option = 2, .caption = "Brenlow Dravik"},
      },
      {
          .name = "Brenlow Dravik-SB",
          .tab = "Brenlow",
          .palettePosition = 8,
          .label = "Dravik SB",
          .hint = "Brenlow Dravik Precision Thermometer",
          .shown = false,
          .windowClass = "TDravikSBWindow",
          .factory = factoryOf<DravikSB>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = "Dravik  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = dravikSBSlots(),
          .side = slot::side({"Monitoring Time"}),
          .link = LinkServing{.option = 5, .caption = "Brenlow Dravik + S'Boxes"},
          .relinksSwitchboxes = true,
      },
      {
          .name = "Brenlow Olvex-SB",
          .tab = "Brenlow",
          .palettePosition = 14,
          .label = "Olvex + S'Boxes",
          .hint = "Brenlow Olvex Precision Thermometer",
          .shown = false,
          .windowClass = "TOlvexSBWindow",
          .factory = factoryOf<OlvexSB>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = "Olvex  ", .marker = MarkerConvention::IndexPlusOne},
          .fields = olvexSBSlots(),
          .side = slot::side({"Front panel readings", "Chans 10-19 Function", "Chans 10-19 Reference Resistor", "Chans 10-19 Current", "Chans 10-19 Range", "Chans 10-19 Convert Ratio"}),
          .link = LinkServing{.option = 6, .caption = "Brenlow Olvex + S'Boxes"},
          .relinksSwitchboxes = true,
      },
      {
          .name = "ASL F200 2-Chan",
          .tab = "ASL",
          .palettePosition = 1,
          .label = "F200-2",
          .hint = "F200 2-Channel",
          .windowClass = kF200Window,
          .factory = f200Factory(2),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = f200(2),
          .channelTable = DeviceKind{.tag = " F200  "},
          .side = slot::side({"Channels", "Units"}),
      },
      {
          .name = "ASL F200 8-Chan",
          .tab = "ASL",
          .palettePosition = 2,
          .label = "F200-8",
          .hint = "F200 8-Channel",
          .windowClass = kF200Window,
          .factory = f200Factory(8),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = f200(8),
          .channelTable = DeviceKind{.tag = " F200  "},
          .side = slot::side({"Channels", "Units"}),
      },
      {
          .name = "ASL F250 Precision Thermometer",
          .tab = "ASL",
          .palettePosition = 3,
          .label = "F250",
          .hint = "F250 Precision Thermometer",
          .windowClass = "TF250Window",
          .factory = factoryOf<F250>(),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = f250(),
          .channelTable = DeviceKind{.tag = " F250  "},
          .fields = f250Slots(),
          .side = slot::side({"Configuration", "16 Channel A", "16 Channel B", "19200,n, 8, 2", "Units A", "Units B"}),
      },
      {
          .name = "ASL SB250 8 Chan Switchbox",
          .tab = "ASL",
          .palettePosition = 4,
          .label = "SB250-8",
          .hint = "8 channel F250 switchbox",
          .windowClass = "",
          .kind = CatalogueKind::Switchbox,
          .placement = Placement::F250Channel,
          .setUp = noWindow(),
          .noSimProfileBecause = "it is read through the F250 it sits on",
      },
      {
          .name = "ASL SB250 16 Chan Switchbox",
          .tab = "ASL",
          .palettePosition = 5,
          .label = "SB250-16",
          .hint = "16 channel F250 switchbox",
          .windowClass = "",
          .kind = CatalogueKind::Switchbox,
          .placement = Placement::F250Channel,
          .setUp = noWindow(),
          .noSimProfileBecause = "it is read through the F250 it sits on",
      },
      {
          .name = "ASL F150 Precision Thermometer",
          .tab = "ASL",
          .palettePosition = 6,
          .label = "F150",
          .hint = "F150 Precision Thermometer",
          .windowClass = "TF150Window",
          .factory = factoryOf<PHP601>(f150Model()),
          .kind = CatalogueKind::Thermometer,
          .placement = Placement::ComPort,
          .setUp = set_up::header(),
          .channelTable = DeviceKind{.tag = " F150  ", .marker = MarkerConvention::IndexPlusOne},
          .side = slot::side({"A Expansion Fitted", "B Expansion Fitted"}),
      },
  });
}

}  // namespace vantrel
