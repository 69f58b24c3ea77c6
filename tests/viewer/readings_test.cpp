#include "viewer/readings.h"

#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "support/sample_records.h"

namespace vantrel {
namespace {

TEST(Readings, OnlyPreAndPostStabilityEntriesNewestFirst) {
  ChannelRecord r = testing_support::sampleRecord();
  // Entries 0-4 post-stability, 5-7 pre-stability, 8-9 unstable, the rest empty.
  const auto rows = readingRows(r);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], (ReadingRow{"", "24.90", "24.950", "25.010", "25.000", "05.000", "FALSE", "TRUE", "2"}));
  EXPECT_EQ(rows[7], (ReadingRow{"", "24.97", "24.957", "25.017", "25.007", "05.000", "TRUE", "FALSE", "1"}));

  r.readingStatus.fill(kStatusUnstable);
  EXPECT_TRUE(readingRows(r).empty());
  r.readingStatus[19] = kStatusPreStability;  // the oldest entry only
  ASSERT_EQ(readingRows(r).size(), 1u);
  EXPECT_EQ(readingRows(r)[0][1], "24.919");

  // A skipped point's readings show, labelled so that none passes for a stable one.
  r.readingStatus.fill(kStatusEmpty);
  r.readingStatus[0] = r.readingStatus[1] = kStatusSkipped;
  const auto skipped = readingRows(r);
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0][8], "skipped");
  EXPECT_EQ(skipped[1][1], "24.91");
}

TEST(Readings, AverageCountsZeroAndSkipsWhatIsNotANumber) {
  const struct {
    const char* what;
    std::vector<std::string> cells;
    int count;
    const char* text;
  } cases[] = {
      {"ice point readings", {"0.000", "0.000", "0.002"}, 3, "0.000667"},
      {"flags and blanks", {"TRUE", "", "FALSE", "25.5", "24.5"}, 2, "25.000000"},
      {"nothing numeric", {"TRUE", "", "abc"}, 0, "0.000"},
      {"no cells", {}, 0, "0.000"},
      {"negative", {"-1.5", "-0.5"}, 2, "-1.000000"},
  };
  for (const auto& c : cases) {
    const CellAverage average = averageOfCells(c.cells);
    EXPECT_EQ(average.count, c.count) << c.what;
    EXPECT_EQ(average.text(), c.text) << c.what;
  }
}

TEST(Readings, AverageFollowsTheUsersDecimalSeparator) {
  const UserFormats saved = userFormats();
  userFormats().decimalSeparator = ',';
  EXPECT_EQ(averageOfCells({"1,5", "2,5"}).text(), "2,000000");
  userFormats() = saved;
}

TEST(Readings, CornerText) { EXPECT_EQ(cornerText(2, 15), "( 2,  15 )"); }

}  // namespace
}  // namespace vantrel
