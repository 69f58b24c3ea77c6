// The "Expansions" and "Channel Setting Data" pages: row lists and one configuration string per
// row.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/readouts/probe_settings.h"

namespace vantrel {
namespace {

using Rows = std::vector<std::string>;

TEST(ProbeSettings, RowListsOfEveryCardCombination) {
  struct Case {
    bool a, b;
    Rows rows;
  };
  const Case cases[] = {
      {false, false, {"A0", "B0"}},
      {true, false, {"A0", "A1", "A2", "A3", "A4", "B0"}},
      {false, true, {"A0", "B0", "B1", "B2", "B3", "B4"}},
      {true, true, {"A0", "A1", "A2", "A3", "A4", "B0", "B1", "B2", "B3", "B4"}},
  };
  // A new ProbeSettings per case, so one case's cards cannot carry into the next.
  for (const auto& c : cases) {
    ProbeSettings s;
    ASSERT_TRUE(s.set("A Expansion Fitted", c.a ? "TRUE" : "FALSE"));
    ASSERT_TRUE(s.set("B Expansion Fitted", c.b ? "TRUE" : "FALSE"));
    EXPECT_EQ(s.rowNames(), c.rows);
  }
}

// The string's last field is the reference-junction standard as a number (US/JIS 2, IEC751 1,
// EN60751 3). The JunctionRule decides which rows send it, and which send 0 instead while the mode
// is Internal.
TEST(ProbeSettings, ConfigurationStringPerRowFollowsItsGroup) {
  ProbeSettings s;
  for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"A Expansion Fitted", "TRUE"}, {"B Expansion Fitted", "TRUE"},
           {"A0 Wires", "3 wire"}, {"A0 Current", "Average"}, {"A0 Root 2", "On"},
           {"B0 Probe", "Thermocouple"}, {"B0 Reference Junction Mode", "Internal"}, {"B0 Reference Junction Standard", "US/JIS"},
           {"B0 Thermocouple Type", "K"},
           {"A1-A4 Probe", "Thermocouple"}, {"A1-A4 Reference Junction Mode", "Internal"},
           {"A1-A4 Reference Junction Standard", "EN60751"}, {"A3 Thermocouple Type", "T"},
           {"B1-B4 Probe", "Thermocouple"}, {"B1-B4 Reference Junction Standard", "IEC751"}, {"B2 Thermocouple Type", "N"},
       })
    ASSERT_TRUE(s.set(k, v)) << k << "=" << v;

  // Accu-Temp II: only the A card's rows say "0" unless the mode is external.
  EXPECT_EQ(s.configString("A0", JunctionRule::AExpansionOnly), "CONF:TEMP:RTD Pt100,1,3,AVE,1");
  // B0 is not an A-card row, so under AExpansionOnly its US/JIS standard goes out as 2.
  EXPECT_EQ(s.configString("B0", JunctionRule::AExpansionOnly), "CONF:TEMP:TC K,INT,2");
  // A3's standard, EN60751, is replaced by 0 because A3 is on the A card.
  EXPECT_EQ(s.configString("A3", JunctionRule::AExpansionOnly), "CONF:TEMP:TC T,INT,0");
  // A1 sets no type of its own, so it takes the default J.
  EXPECT_EQ(s.configString("A1", JunctionRule::AExpansionOnly), "CONF:TEMP:TC J,INT,0");
  // B2 is on the B card, so under AExpansionOnly its IEC751 standard goes out as 1.
  EXPECT_EQ(s.configString("B2", JunctionRule::AExpansionOnly), "CONF:TEMP:TC N,INT,1");
  // The RT-37 rule (Cropico): every row.
  EXPECT_EQ(s.configString("B0", JunctionRule::AllRows), "CONF:TEMP:TC K,INT,0");
  // A4 is a thermocouple only through the shared "A1-A4 Probe" setting.
  EXPECT_TRUE(s.isThermocouple("A4"));
  EXPECT_FALSE(s.isThermocouple("A0"));
  // Rows that are not on this page have no string.
  for (const char* bad : {"A5", "AS1", "C0", "", "B"}) EXPECT_EQ(s.configString(bad, JunctionRule::AllRows), "") << bad;

  // The PRT standard is chosen per row.
  ASSERT_TRUE(s.set("B1-B4 Probe", "PRT"));
  // "User Defined 2" becomes 5 in the second field, and only for B3. B4 keeps the default IEC751
  // and sends 1.
  ASSERT_TRUE(s.set("B3 PRT Standard", "User Defined 2"));
  EXPECT_EQ(s.configString("B3", JunctionRule::AllRows), "CONF:TEMP:RTD Pt100,5,4,+I,0");
  EXPECT_EQ(s.configString("B4", JunctionRule::AllRows), "CONF:TEMP:RTD Pt100,1,4,+I,0");

  // With External mode the standard is sent even on an A-card row, so A3 now ends in EXT,3.
  ASSERT_TRUE(s.set("A1-A4 Reference Junction Mode", "External"));
  EXPECT_EQ(s.configString("A3", JunctionRule::AExpansionOnly), "CONF:TEMP:TC T,EXT,3");
}

// Setting the card to TRUE first proves that each FALSE form really clears it. The descriptor
// always reports TRUE or FALSE, whatever form was stored.
TEST(ProbeSettings, FittedCardsTakeEveryStoredOnOffForm) {
  const std::pair<const char*, Rows> cases[] = {
      {"TRUE", {"A0", "A1", "A2", "A3", "A4", "B0"}}, {"true", {"A0", "A1", "A2", "A3", "A4", "B0"}},
      {"1", {"A0", "A1", "A2", "A3", "A4", "B0"}},    {"FALSE", {"A0", "B0"}},
      {"false", {"A0", "B0"}},                         {"0", {"A0", "B0"}}};
  for (const auto& [value, rows] : cases) {
    ProbeSettings s;
    ASSERT_TRUE(s.set("A Expansion Fitted", "TRUE"));
    ASSERT_TRUE(s.set("A Expansion Fitted", value)) << value;
    EXPECT_EQ(s.rowNames(), rows) << value;
    const auto d = s.descriptors();
    EXPECT_EQ(d.front().name, "A Expansion Fitted");
    EXPECT_EQ(d.front().value, rows.size() > 2 ? "TRUE" : "FALSE") << value;
  }
  ProbeSettings s;
  ASSERT_TRUE(s.set("B Expansion Fitted", "1"));
  // A refused value leaves the earlier "1" in place, as bCardFitted shows on the next line.
  for (const char* refused : {"True", "on", "", "2"}) EXPECT_FALSE(s.set("B Expansion Fitted", refused)) << refused;
  EXPECT_TRUE(s.bCardFitted());
}

// The lambda returns "(missing)" so that a missing descriptor fails the comparison instead of
// passing as an empty value.
TEST(ProbeSettings, DefaultsAndRefusals) {
  ProbeSettings s;
  const auto d = s.descriptors();
  auto value = [&](const std::string& name) {
    auto it = std::find_if(d.begin(), d.end(), [&](const SettingDescriptor& x) { return x.name == name; });
    return it == d.end() ? std::string("(missing)") : it->value;
  };
  EXPECT_EQ(value("A0 PRT Standard"), "IEC751");
  EXPECT_EQ(value("A0 Wires"), "4 wire");
  EXPECT_EQ(value("A0 Current"), "Positive");
  EXPECT_EQ(value("A0 Root 2"), "Off");
  EXPECT_EQ(value("B3 Thermocouple Type"), "J");
  EXPECT_EQ(value("B0 Reference Junction Mode"), "Internal");
  EXPECT_EQ(value("B0 Reference Junction Standard"), "Off");
  EXPECT_EQ(value("A0 Probe"), "PRT");
  // The card's probe choice is enabled only while the card is ticked.
  auto enabled = [&](const std::vector<SettingDescriptor>& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const SettingDescriptor& x) { return x.name == name; })->enabled;
  };
  // With no card fitted, the card's shared probe choice is listed but disabled.
  EXPECT_FALSE(enabled(d, "A1-A4 Probe"));
  ASSERT_TRUE(s.set("A Expansion Fitted", "TRUE"));
  EXPECT_TRUE(enabled(s.descriptors(), "A1-A4 Probe"));

  // These are refused because of the name (no such row, an A-card row's own wiring, or a range
  // where a per-row type is needed) or because the value is not in the list.
  const std::pair<const char*, const char*> refused[] = {
      {"A0 Probe", "A0 = PRT"},      {"A1-A4 Probe", "Pt100"},
      {"A1 Wires", "3 wire"},        // the card's rows share the card's wiring
      {"A0 Wires", "2 wire"},        {"B0 Thermocouple Type", "Q"},  {"A5 Thermocouple Type", "K"},
      {"A1-A4 Thermocouple Type", "K"}, {"A Expansion Fitted", "yes"},
      {"C0 PRT Standard", "IEC751"}, {"Nothing", ""},
  };
  for (const auto& [k, v] : refused) EXPECT_FALSE(s.set(k, v)) << k << "=" << v;
}

}  // namespace
}  // namespace vantrel
