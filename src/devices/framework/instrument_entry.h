#pragma once
// One entry per catalogue name holds everything the program knows about an instrument: its palette
// icon, its window class and family, how its rows reach the datalogger, where the interface file
// keeps its settings, whether it serves the link or re-links to switchboxes, and the simulator
// profile that stands in for it, and the factory of its instrument protocol. Each family returns its
// entries from one function; one list of every family's entries is handed to useInstruments() where
// the program, vantrel-cli and the tests are wired together, and the palette, the interface file, the
// datalogger and the link read them from here.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/catalogue_types.h"
#include "devices/framework/channel_table_rules.h"
#include "devices/framework/instrument.h"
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
  std::string family = "";         // filled in by familyEntries(): the folder it comes from ("bridges", ...)
  std::string tab = "";            // palette tab caption
  int palettePosition = 0;    // place among the tab's icons, from 1
  std::string label = "";          // caption under the icon
  std::string hint = "";           // status-panel text while the mouse is over the icon
  bool shown = true;          // icon visible (and draggable) in the palette
  std::string windowClass = "";    // device window class; empty when the entry creates no window
  // Makes its instrument protocol; empty when it drives no instrument of its own (a switchbox on an
  // F250 channel, the webcam's window).
  InstrumentFactory factory = nullptr;
  CatalogueKind kind = CatalogueKind::Thermometer;
  Placement placement = Placement::ComPort;
  WindowSetUp setUp = WindowSetUp();
  // How its rows reach the datalogger (windowClass is filled in by useInstruments()); none: no rows.
  std::optional<DeviceKind> channelTable = std::nullopt;
  // Its settings' places in the interface file's record, and those kept beside it.
  std::vector<FieldSpec> fields = std::vector<FieldSpec>();
  std::vector<SideSetting> side = std::vector<SideSetting>();
  std::optional<LinkServing> link = std::nullopt;
  // After an interface is loaded, its window re-applies its switchbox choices.
  bool relinksSwitchboxes = false;
  // The simulator profile that answers for it; familyEntries() fills in the entry's name unless
  // the entry says why it has none.
  std::string simProfile = "";
  // Why an entry has no simulator profile: it talks to no port of its own (a switchbox read through
  // its thermometer, the webcam).
  std::string noSimProfileBecause = "";
};

// The factory of an instrument built without arguments, or from a model the family keeps.
template <class I>
InstrumentFactory factoryOf() {
  return [](const std::string&) { return std::make_unique<I>(); };
}
template <class I, class Model>
InstrumentFactory factoryOf(const Model& model) {
  return [&model](const std::string&) { return std::make_unique<I>(model); };
}

// A family's entries as the family wrote them, with `family` filled in and each simulator profile
// defaulting to the entry's name.
std::vector<InstrumentEntry> familyEntries(std::string_view family, std::vector<InstrumentEntry> entries);

// The entries the program reads from now on: every family's, in one list (allInstruments()), kept
// here for as long as the program runs. Tables built from an earlier list are built again.
void useInstruments(std::vector<InstrumentEntry> all);
// Every entry of that list, in its order; empty before useInstruments().
std::vector<const InstrumentEntry*> registeredInstruments();
// nullptr for a name no family lists.
const InstrumentEntry* findRegisteredInstrument(std::string_view name);
// Changes whenever another list is put in use, so that tables built from the entries know when to
// build themselves again.
std::size_t instrumentListInUse();

// A table built from the entries in use (the palette's order, the datalogger's kinds, the link's
// options), built again only when another list was put in use since.
template <class Table>
class TableFromEntries {
 public:
  explicit TableFromEntries(std::function<Table()> build) : build_(std::move(build)) {}
  const Table& get() {
    if (!built_ || builtAt_ != instrumentListInUse()) {
      table_ = build_();
      builtAt_ = instrumentListInUse();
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
