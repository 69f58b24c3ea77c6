/*
 * Tests the CTD file naming: path characters in a name part become underscores, and a file name is
 * built from a base, a 1-based point number, a label cut to 20 characters and a serial. The serial
 * is chosen by row position, and start-up notices are raised only for serials that the cleanup
 * changes.
 */
#include "datalogger/ctd_naming.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(CtdNaming, PathCharactersBecomeUnderscores) {
  const struct {
    const char* text;
    const char* cleaned;
  } cases[] = {
      {"12/34", "12_34"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"/dev/ttyUSB0", "_dev_ttyUSB0"},
      {"plain 123-x.y", "plain 123-x.y"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cleanFileNamePart(c.text), c.cleaned) << c.text;
    // hasFileNameCharacters must be true exactly when cleaning changes the text.
    EXPECT_EQ(hasFileNameCharacters(c.text), std::string(c.text) != c.cleaned) << c.text;
  }
}

TEST(CtdNaming, FileNameOfEachRecord) {
  const struct {
    std::size_t p;
    const char* label;
    const char* serial;
    const char* name;
  } cases[] = {
      {0, "PRT", "12/34", "/data/run-1-PRT-12_34.ctd"},
      {4, "Channel 5", "", "/data/run-5-Channel 5-.ctd"},
      {9, "PRT on /dev/ttyUSB0", " None", "/data/run-10-PRT on _dev_ttyUSB0- None.ctd"},
      {1, "A label of more than twenty characters", "S", "/data/run-2-A label of more than-S.ctd"},
  };
  // p is 0-based and appears as p + 1, for example 9 gives "run-10". An empty serial still leaves
  // the '-' before ".ctd", and the serial " None" keeps its leading space.
  for (const auto& c : cases) EXPECT_EQ(ctdFileName("/data/run", c.p, c.label, c.serial), c.name) << c.label;
}

TEST(CtdNaming, SerialComesFromTheUnitsRowOfTheSameChannel) {
  // Twelve rows: record 0 must get row 1's serial even though rows 10 to 12 carry labels that
  // contain row 1's.
  std::vector<std::string> serials;
  for (int row = 1; row <= 12; ++row) serials.push_back("SN" + std::to_string(row));
  EXPECT_EQ(unitSerialOfRecord(serials, 0), "SN1");
  EXPECT_EQ(unitSerialOfRecord(serials, 9), "SN10");
  EXPECT_EQ(unitSerialOfRecord(serials, 11), "SN12");
  // An index past the list, or an empty list, gives " None" with a leading space.
  EXPECT_EQ(unitSerialOfRecord(serials, 12), " None");
  EXPECT_EQ(unitSerialOfRecord({}, 0), " None");
}

TEST(CtdNaming, StartListsEverySerialThatWillChange) {
  // One notice per serial that cleaning changes, in input order; "" and "OK-1" give none.
  const auto notices = serialChangeNotices({"12/34", "", "OK-1", "a|b"});
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], "Invalid characters (\\ / : * ? \" < > | ) in Serial Number 12/34 replaced with _ in CTD filename");
  EXPECT_EQ(notices[1], serialChangeNotice("a|b"));
}

}  // namespace
}  // namespace vantrel
