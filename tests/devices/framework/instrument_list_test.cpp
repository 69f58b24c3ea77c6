// The one list of entries: what a family fills in, what putting a list in use gives the readers,
// and the tables built from it when another list is put in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {
namespace {

std::vector<std::string> namesInUse() {
  std::vector<std::string> names;
  for (const InstrumentEntry* e : registeredInstruments()) names.push_back(e->name);
  return names;
}

TEST(InstrumentList, AFamilyFillsInItsNameAndTheProfilesThatDefault) {
  const std::vector<InstrumentEntry> entries = familyEntries(
      "kettles", {{.name = "Plain"},
                  {.name = "Own Profile", .simProfile = "Another Kettle"},
                  {.name = "No Port", .noSimProfileBecause = "read through another"}});
  ASSERT_EQ(entries.size(), 3u);
  for (const InstrumentEntry& e : entries) EXPECT_EQ(e.family, "kettles") << e.name;
  EXPECT_EQ(entries[0].simProfile, "Plain");
  EXPECT_EQ(entries[1].simProfile, "Another Kettle");
  EXPECT_EQ(entries[2].simProfile, "");
}

TEST(InstrumentList, ReadersSeeTheListInUseAndTablesFollowTheNextOne) {
  TableFromEntries<std::size_t> count([] { return registeredInstruments().size(); });
  useInstruments(familyEntries("kettles", {{.name = "First", .windowClass = "TFirstWindow",
                                            .channelTable = DeviceKind{.tag = " First "}},
                                           {.name = "Second"}}));
  EXPECT_EQ(namesInUse(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(count.get(), 2u);
  const InstrumentEntry* first = findRegisteredInstrument("First");
  ASSERT_NE(first, nullptr);
  // The channel-table rules name the window class of their entry.
  ASSERT_TRUE(first->channelTable);
  EXPECT_EQ(first->channelTable->windowClass, "TFirstWindow");
  EXPECT_EQ(findRegisteredInstrument("Third"), nullptr);

  useInstruments(familyEntries("kettles", {{.name = "Third"}}));
  EXPECT_EQ(namesInUse(), (std::vector<std::string>{"Third"}));
  EXPECT_EQ(count.get(), 1u);
  EXPECT_EQ(findRegisteredInstrument("First"), nullptr);
  // An entry a table kept from the earlier list is still there to read.
  EXPECT_EQ(first->name, "First");
  EXPECT_EQ(first->channelTable->windowClass, "TFirstWindow");
}

}  // namespace
}  // namespace vantrel
