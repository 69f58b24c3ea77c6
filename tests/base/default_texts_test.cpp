/*
 * Checks the built-in English text tables that FillDefaults puts in place. A parameterized suite
 * reads chosen entries of the message, caption, property and balloon tables through their
 * accessors, and also reads indexes outside each table, which must come back empty. Two plain
 * tests fill a local TextTables: one checks that every entry is non-empty, within kMaxTextLength
 * and has its current text equal to its default, and the other checks that balloon tip 0 carries
 * whatever application title is passed in.
 */
#include <gtest/gtest.h>

#include "base/text_tables.h"

namespace vantrel {
namespace {

// One spot check: the table name picks the accessor, n is the index, and text is the expected
// result ("" for an index outside the table).
struct DefaultCase {
  const char* table;
  int n;
  std::string text;
};

// Dispatches on the table name. Any name other than the first three, including "balloon" or a
// misspelt name, falls through to BalloonTip.
const std::string& lookUp(const DefaultCase& c) {
  const std::string table = c.table;
  if (table == "message") return Message(c.n);
  if (table == "caption") return Caption(c.n);
  if (table == "property") return PropertyCaption(c.n);
  return BalloonTip(c.n);
}

class DefaultTexts : public testing::TestWithParam<DefaultCase> {
 protected:
  // Refills the shared tables before every case, so texts changed by earlier tests cannot leak in.
  // The title given here is the one that balloon tip 0 is expected to contain.
  void SetUp() override { FillDefaults(textTables(), "Brenlow Vantrel"); }
};

TEST_P(DefaultTexts, EntryHoldsItsEnglishText) { EXPECT_EQ(lookUp(GetParam()), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    SpotChecks, DefaultTexts,
    testing::Values(
        DefaultCase{"message", 0, "You have a test running. If you add or remove any data channels you MUST re-start your test. Failure to do so may result in corruption of your test data."},
        DefaultCase{"message", 1, "Reserved for future dialogue messages."},
        DefaultCase{"message", 2, "Reserved for future dialogue messages."},
        DefaultCase{"message", 3, "Cannot load translation file, using English captions."},
        DefaultCase{"message", 4, "Are you sure you want to exit now?"},
        DefaultCase{"message", 11, "Your instrument interface has been loaded.\r\n\r\nPlease start each device and check that it is working OK before proceeding."},
        DefaultCase{"message", 38, "is not a valid setpoint, please-enter."},
        DefaultCase{"message", 39, "Reserved for future dialogue messages."},
        DefaultCase{"message", 74, "Reserved for future dialogue messages."},
        DefaultCase{"caption", 0, "Reserved for future dynamic captions"},
        DefaultCase{"caption", 3, "Hide Tips"},
        DefaultCase{"caption", 4, "Show Tips"},
        DefaultCase{"caption", 15, "Reserved for future dynamic captions"},
        DefaultCase{"caption", 16, "Reserved for future dynamic captions"},
        DefaultCase{"caption", 22, "No Devices Connected"},
        DefaultCase{"caption", 73, "Comments"},
        DefaultCase{"caption", 74, "Reserved for future dynamic captions"},
        DefaultCase{"caption", 124, "Reserved for future dynamic captions"},
        DefaultCase{"property", 0, "Setup"},
        DefaultCase{"property", 31, "Proc Var"},
        DefaultCase{"property", 32, "Setpoint"},
        DefaultCase{"property", 36, "Add Master Switchbox - Slave -PRT"},
        DefaultCase{"property", 37, "Reserved for future property window captions."},
        DefaultCase{"property", 49, "Reserved for future property window captions."},
        DefaultCase{"balloon", 0, "The Device Palette\r\n\r\nInstruments supported by Brenlow Vantrel listed by manufacturer.\r\n\r\nDrag-and-drop the icon of your instrument onto one the comports shown on the Connected Devices panel to which it is physically connected."},
        DefaultCase{"balloon", 3, "Click here to open a \"Tevra Temperature Data\" file, containing data from previous test runs."},
        DefaultCase{"balloon", 30, "Tick to apply coefficients A, B, C, and D in curve-fit.\r\n\r\n(No correction will be applied if empty)"},
        DefaultCase{"balloon", 31, "Reserved for future balloon-tips."},
        DefaultCase{"balloon", 49, "Reserved for future balloon-tips."},
        // Outside the tables: empty, never a crash.
        DefaultCase{"message", 75, ""}, DefaultCase{"caption", -1, ""}, DefaultCase{"property", 50, ""},
        DefaultCase{"balloon", 50, ""}));

// Works on a local TextTables, so the shared tables are left alone. Messages, captions and
// property captions are TextEntry tables with a default and a current text. Balloon tips are plain
// strings, so for them only emptiness and length can be checked.
TEST(DefaultTextsAll, EveryEntryHasADefaultThatIsCurrentAndFitsAField) {
  TextTables t;
  FillDefaults(t, "Brenlow Vantrel");
  auto check = [](const auto& table) {
    for (const TextEntry& e : table) {
      EXPECT_FALSE(e.defaultText.empty());
      EXPECT_EQ(e.currentText, e.defaultText);
      EXPECT_LE(e.defaultText.size(), kMaxTextLength);
    }
  };
  check(t.messages);
  check(t.captions);
  check(t.propertyCaptions);
  for (const std::string& tip : t.balloonTips) {
    EXPECT_FALSE(tip.empty());
    EXPECT_LE(tip.size(), kMaxTextLength);
  }
}

// A title other than the usual one shows that tip 0 is built from the argument rather than stored
// as fixed text.
TEST(DefaultTextsAll, BalloonTipZeroNamesTheApplication) {
  TextTables t;
  FillDefaults(t, "Other Title");
  EXPECT_NE(t.balloonTips[0].find("Instruments supported by Other Title listed by manufacturer."), std::string::npos);
}

}  // namespace
}  // namespace vantrel
