/*
 * Builds the sorted catalogue from the registered instruments and answers lookups, palette-tab and
 * per-tab queries over it; tab order comes from the fixed paletteTabs list.
 */
#include "interface/catalogue.h"

#include <algorithm>

namespace vantrel {

namespace {

std::size_t tabIndex(std::string_view caption) {
  const auto& tabs = paletteTabs();
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].caption == caption) return i;
  return tabs.size();  // a tab the palette does not have: after every other
}

}  // namespace

const std::vector<CatalogueEntry>& catalogue() {
  // A function-local static, created on the first call; the lambda supplies the entries sorted by
  // tab index, then palettePosition.
  static TableFromEntries<std::vector<CatalogueEntry>> table([] {
    std::vector<const InstrumentEntry*> registered = registeredInstruments();
    // stable_sort keeps registration order between entries with equal tab and position; an entry
    // on tab index 5 at position 12 comes before one on tab index 8 at position 2.
    std::stable_sort(registered.begin(), registered.end(), [](const InstrumentEntry* a, const InstrumentEntry* b) {
      const std::size_t ta = tabIndex(a->tab), tb = tabIndex(b->tab);
      return ta != tb ? ta < tb : a->palettePosition < b->palettePosition;
    });
    std::vector<CatalogueEntry> entries;
    // Entries are copied by value into the table rather than pointed at.
    for (const InstrumentEntry* e : registered) entries.push_back(*e);
    return entries;
  });
  return table.get();
}

const CatalogueEntry* findCatalogueEntry(std::string_view name) {
  // The entry in use itself, which stays where it is when the catalogue is built again.
  return findRegisteredInstrument(name);
}

const std::vector<PaletteTab>& paletteTabs() {
  static const std::vector<PaletteTab> tabs = {
      {"Brenlow", true},      {"ASL", true},           {"Anville", false},     {"Labfacility", true},
      {"Rotronic", false},    {"Fluke Calibration", false}, {"Julabo", false}, {"Webcam", true},
      {"Jofra", false},       {"Cropico", true},       {"Spares", false},      {"Spares2", false},
      {"Techne", false},      {"Dostmann", false},     {"Druck", false},       {"Accu Thermal", true},
      {"", false},            {"RKC - FB900", false},  {"Lauda", false},       {"PREMA", false},
      {"AOiP", false},        {"Thermo Haake", false}, {"Martel", false},      {"Eurotherm", true},
      {"Riventa Ltd", false}, {"TabSheet26", false},
  };
  return tabs;
}

std::vector<const CatalogueEntry*> paletteEntries(std::string_view tab) {
  std::vector<const CatalogueEntry*> out;
  // A linear scan of the whole catalogue per call; an unknown tab gives an empty list.
  for (const auto& e : catalogue())
    if (e.tab == tab) out.push_back(&e);
  return out;
}

}  // namespace vantrel
