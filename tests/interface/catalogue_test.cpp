/*
 * Checks the static tables behind the instrument palette: the catalogue entries, lookup by name,
 * the palette tabs and the set-up each entry carries. Each test only reads catalogue(),
 * findCatalogueEntry(), paletteTabs() or paletteEntries(), so the tests share no state and need no
 * order.
 */
#include <gtest/gtest.h>

#include <set>

#include "interface/catalogue.h"

namespace vantrel {
namespace {

TEST(Catalogue, NamesAreUniqueAndFoundExactly) {
  std::set<std::string> names;
  for (const auto& e : catalogue()) {
    // set::insert gives false in .second for a name already seen, so any duplicate fails with that
    // name.
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    // Every name must find an entry, and the entry found must carry that same name rather than
    // another match.
    ASSERT_NE(findCatalogueEntry(e.name), nullptr) << e.name;
    EXPECT_EQ(findCatalogueEntry(e.name)->name, e.name);
  }
  // Lookups are exact: no prefix, case or spacing variant selects an entry.
  EXPECT_EQ(findCatalogueEntry("Brenlow Olvex")->windowClass, "TOlvexWindow");
  // Olvex-SB begins with Olvex yet resolves to its own window class, so neither name selects the
  // other.
  EXPECT_EQ(findCatalogueEntry("Brenlow Olvex-SB")->windowClass, "TOlvexSBWindow");
  EXPECT_EQ(findCatalogueEntry("brenlow olvex"), nullptr);
  // Only the spelling with a space before the dash is found.
  EXPECT_EQ(findCatalogueEntry("Brenlow RT-40"), nullptr);
  EXPECT_NE(findCatalogueEntry("Brenlow RT -40"), nullptr);
  EXPECT_EQ(findCatalogueEntry(""), nullptr);
}

TEST(Catalogue, EveryEntryButTheSB250sCreatesAWindow) {
  for (const auto& e : catalogue()) {
    // The two SB250 names are the only entries without a window class and the only ones placed on
    // an F250 channel; both directions are checked.
    const bool sb250 = e.name == kSB250_8 || e.name == kSB250_16;
    EXPECT_EQ(e.windowClass.empty(), sb250) << e.name;
    EXPECT_EQ(e.placement == Placement::F250Channel, sb250) << e.name;
  }
}

TEST(Catalogue, PaletteTabsInOrderWithEveryEntryOnAKnownTab) {
  const auto& tabs = paletteTabs();
  ASSERT_EQ(tabs.size(), 26u);
  EXPECT_EQ(tabs.front().caption, "Brenlow");
  // Only the first, sixteenth and last captions are pinned here; the seven shown tabs are checked
  // in order below.
  EXPECT_EQ(tabs[16].caption, "");
  EXPECT_EQ(tabs.back().caption, "TabSheet26");
  std::vector<std::string> shown;
  for (const auto& t : tabs)
    if (t.shown) shown.push_back(t.caption);
  EXPECT_EQ(shown, (std::vector<std::string>{"Brenlow", "ASL", "Labfacility", "Webcam", "Cropico",
                                             "Accu Thermal", "Eurotherm"}));
  for (const auto& e : catalogue()) {
    bool known = false;
    // known accumulates over all tabs; an entry with an empty tab is never known, even though tab
    // 16's caption is empty.
    for (const auto& t : tabs) known = known || (t.caption == e.tab && !e.tab.empty());
    EXPECT_TRUE(known) << e.name;
  }
  // A tab that is not shown can still hold entries: twelve under Fluke Calibration, none under
  // Rotronic.
  EXPECT_EQ(paletteEntries("Fluke Calibration").size(), 12u);
  EXPECT_TRUE(paletteEntries("Rotronic").empty());
}

TEST(Catalogue, BrenlowTabHidesTheSwitchboxAndSBIcons) {
  std::vector<std::string> hidden;
  for (const auto* e : paletteEntries("Brenlow"))
    if (!e->shown) hidden.push_back(e->name);
  // Hidden icons are listed in palette order; the Brenlow tab holds sixteen entries, M-Block
  // first.
  EXPECT_EQ(hidden, (std::vector<std::string>{"Brenlow Dravik-SB", "Brenlow Olvex-SB", "Brenlow PRT Switch",
                                              "Brenlow TC Switch"}));
  EXPECT_EQ(paletteEntries("Brenlow").size(), 16u);
  EXPECT_EQ(paletteEntries("Brenlow").front()->name, "Brenlow M-Block");
}

TEST(Catalogue, SetUpOfTheDistinctKindsOfWindow) {
  const auto& mblock = findCatalogueEntry("Brenlow M-Block")->setUp;
  EXPECT_TRUE(mblock.header);
  EXPECT_EQ(mblock.gridRows, 3);
  ASSERT_EQ(mblock.rowNames.size(), 2u);
  EXPECT_EQ(mblock.rowNames[0].propertyCaption, 32);
  EXPECT_EQ(mblock.rowNames[1].propertyCaption, 31);

  const auto& nblock = findCatalogueEntry("Brenlow N-Block")->setUp;
  EXPECT_EQ(nblock.gridRows, 4);
  EXPECT_EQ(nblock.rowNames.back().propertyCaption, 33);

  // Both switch boxes lack a header and have the start-and-test flag set.
  for (auto name : {kPrtSwitch, kTcSwitch}) {
    const auto& sw = findCatalogueEntry(name)->setUp;
    EXPECT_FALSE(sw.header);
    EXPECT_TRUE(sw.startAndTest);
  }
  EXPECT_FALSE(findCatalogueEntry(kVideoLink)->setUp.header);

  const auto& f200 = findCatalogueEntry("ASL F200 8-Chan")->setUp;
  EXPECT_EQ(f200.gridRows, 9);
  // The last row name resolves to "Channel 8" in a nine-row grid.
  EXPECT_EQ(f200.rowNames.back().resolved(), "Channel 8");
  EXPECT_EQ(f200.selected, std::vector<std::string>{"8 Channel"});

  const auto& f250 = findCatalogueEntry(kF250)->setUp;
  EXPECT_TRUE(f250.f250ChannelNodes);
  EXPECT_EQ(f250.selected, std::vector<std::string>{"Single F250 - No Switchboxes"});

  const auto& anville = findCatalogueEntry("Anville 420")->setUp;
  EXPECT_EQ(anville.gridRows, 17);
  EXPECT_EQ(anville.modelText, "Anville 420");
  EXPECT_EQ(anville.selected, (std::vector<std::string>{"4x0", "16"}));

  const auto& well = findCatalogueEntry("Fluke 9142P Well")->setUp;
  EXPECT_EQ(well.gridRows, 5);
  EXPECT_EQ(well.rowNames[2].resolved(), "Ref Sens");
  EXPECT_EQ(well.selected, std::vector<std::string>{"Reference Probe (P model)"});
}

TEST(Catalogue, OneWindowClassServesSeveralEntries) {
  int wells = 0;
  // Entries using THartWellWindow are counted, and there must be exactly four.
  for (const auto& e : catalogue()) wells += e.windowClass == "THartWellWindow";
  EXPECT_EQ(wells, 4);
  // Two Techne entries differ in set-up: H-Block preselects "H-Series", while Block preselects
  // nothing.
  EXPECT_EQ(findCatalogueEntry("Techne H-Block")->setUp.selected, std::vector<std::string>{"H-Series"});
  EXPECT_TRUE(findCatalogueEntry("Techne Block")->setUp.selected.empty());
}

}  // namespace
}  // namespace vantrel
