#pragma once
// One entry per catalogue name holds everything the program knows about an instrument: its palette
// icon, its window class and family, how its rows reach the datalogger, where the interface file
// keeps its settings, whether it serves the link or re-links to switchboxes, and the simulator
// profile that stands in for it. Each family registers its entries in one place; the palette, the
// interface file, the datalogger, the link, vantrel-cli and the tests all read them from here.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/catalogue_types.h"
#include "devices/framework/channel_table_rules.h"
#include "devices/framework/setting_slots.h"

namespace vantrel {

// The transmitter option a window selects when it serves the link; windows that share an option
// (the two Brenlow blocks) give the same caption.
struct LinkServing {
  int option = 0;       // slot among the transmitter's options, from 0
  std::string caption = "";  // the option's caption
};

struct InstrumentEntry {
  std::string name = "";           // catalogue name: exact, case-sensitive, unique
  std::string family = "";         // the folder that registers it ("thermometers", "bridges", ...)
  std::string tab = "";            // palette tab caption
  int palettePosition = 0;    // place among the tab's icons, from 1
  std::string label = "";          // caption under the icon
  std::string hint = "";           // status-panel text while the mouse is over the icon
  bool shown = true;          // icon visible (and draggable) in the palette
  std::string windowClass = "";    // device window class; empty when the entry creates no window
  CatalogueKind kind = CatalogueKind::Thermometer;
  Placement placement = Placement::ComPort;
  WindowSetUp setUp = WindowSetUp();
  // How its rows reach the datalogger (windowClass is filled in at registration); none: no rows.
  std::optional<DeviceKind> channelTable = std::nullopt;
  // Its settings' places in the interface file's record, and those kept beside it.
  std::vector<FieldSpec> fields = std::vector<FieldSpec>();
  std::vector<SideSetting> side = std::vector<SideSetting>();
  std::optional<LinkServing> link = std::nullopt;
  // After an interface is loaded, its window re-applies its switchbox choices.
  bool relinksSwitchboxes = false;
  // The simulator profile that answers for it; empty when it talks to no port of its own (a
  // switchbox read through its thermometer, the webcam).
  std::string simProfile = "";
  // Why an entry has no simulator profile of its own.
  std::string noSimProfileBecause = "";
};

// Registers `entry`. A name registered again keeps its first entry: families may be registered
// more than once, always with the same entries.
void registerInstrument(InstrumentEntry entry);
// Every registered entry, in registration order.
std::vector<const InstrumentEntry*> registeredInstruments();
// nullptr for a name no family registered.
const InstrumentEntry* findRegisteredInstrument(std::string_view name);
// Grows whenever a name is registered, so that tables built from the entries know when to
// build themselves again.
std::size_t instrumentRegistrations();

// A table built from the registered entries (the palette's order, the datalogger's kinds, the
// link's options), built again only when more entries were registered since.
template <class Table>
class TableFromEntries {
 public:
  explicit TableFromEntries(std::function<Table()> build) : build_(std::move(build)) {}
  const Table& get() {
    if (!built_ || builtAt_ != instrumentRegistrations()) {
      table_ = build_();
      builtAt_ = instrumentRegistrations();
      built_ = true;
    }
    return table_;
  }

 private:
  std::function<Table()> build_;
  Table table_{};
  std::size_t builtAt_ = 0;
  bool built_ = false;
};

}  // namespace vantrel
