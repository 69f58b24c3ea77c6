// The link text between a transmitter grid and a receiver grid: layout, limits and the bytes a
// cell must not carry.
#include <gtest/gtest.h>

#include "link/link_text.h"
#include "link/receiver_grid.h"

namespace vantrel {
namespace {

using Row = std::vector<std::string>;

LinkGrid receiverGrid(std::initializer_list<Row> rows) {
  LinkGrid grid(rows);
  for (auto& row : grid) row.resize(kReceiverColumns);
  return grid;
}

TEST(LinkText, HeaderAndOneChannelGiveTheDocumentedBytes) {
  const LinkGrid grid = {{"Channel", "Value", "Units", "Time", "Date"}, {"CH1", "20.001", "C", "10:00:00", "13/12/2026"}};
  const std::string etx(1, '\x03'), eot(1, '\x04');
  EXPECT_EQ(EncodeLinkText(grid), "Channel" + etx + "Value" + etx + "Units" + etx + "Time" + etx + "Date" + etx + eot +
                                      "CH1" + etx + "20.001" + etx + "C" + etx + "10:00:00" + etx + "13/12/2026" + etx +
                                      eot + std::string(1, '\0'));
}

struct RoundTripCase {
  const char* name;
  LinkGrid sent;          // transmitter grid
  LinkGrid before;        // receiver grid before reception
  LinkGrid expected;      // receiver grid after
};

class LinkRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(LinkRoundTrip, ReceiverGridAfterReception) {
  const RoundTripCase& c = GetParam();
  LinkGrid grid = c.before;
  ReceiveLinkText(EncodeLinkText(c.sent), grid);
  EXPECT_EQ(grid, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRoundTrip,
    ::testing::Values(
        // Three rows: the receiver takes their number; the marks stay with their positions.
        RoundTripCase{"three_rows",
                      {{"H0", "H1", "H2", "H3", "H4"}, {"A", "1", "C", "t", "d"}, {"B", "2", "K", "t", "d"}},
                      receiverGrid({{}, {"", "", "", "", "", "TRUE"}}),
                      receiverGrid({{"H0", "H1", "H2", "H3", "H4"}, {"A", "1", "C", "t", "d", "TRUE"}, {"B", "2", "K", "t", "d"}})},
        // Two rows leave a longer grid's row count: the extra rows keep their names, lose their values.
        RoundTripCase{"two_rows_keep_row_count",
                      {{"H0", "H1", "H2", "H3", "H4"}, {"A", "1", "C", "t", "d"}},
                      receiverGrid({{"h"}, {"a", "9", "u", "t", "d", "TRUE"}, {"old", "9", "u", "t", "d", "TRUE"}}),
                      receiverGrid({{"H0", "H1", "H2", "H3", "H4"}, {"A", "1", "C", "t", "d", "TRUE"}, {"old", "", "", "", "", "TRUE"}})},
        // A shrinking grid: four rows then three.
        RoundTripCase{"shrinking_grid",
                      {{"H"}, {"A", "1"}, {"B", "2"}},
                      receiverGrid({{"H"}, {"A", "1"}, {"B", "2"}, {"C", "3", "", "", "", "TRUE"}}),
                      receiverGrid({{"H"}, {"A", "1"}, {"B", "2"}})},
        // Seven cells a row: only five travel, the enable mark is the receiver's own.
        RoundTripCase{"seven_cells",
                      {{"H"}, {"A", "1", "C", "t", "d", "FALSE", "icon"}},
                      receiverGrid({{}, {"", "", "", "", "", "TRUE"}}),
                      receiverGrid({{"H"}, {"A", "1", "C", "t", "d", "TRUE"}})},
        // Control bytes inside a cell would split it: they are stripped on the way out.
        RoundTripCase{"forbidden_bytes",
                      {{"H"}, {std::string("A\x03x\x04y", 5) + std::string(1, '\0') + "z", "1"}},
                      receiverGrid({{}, {}}),
                      receiverGrid({{"H"}, {"Axyz", "1"}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkText, LongGridIsCutWithTheNulInsideTheArea) {
  LinkGrid grid(1, Row{"Channel"});
  for (int i = 0; i < 2000; ++i) grid.push_back({"CH" + std::to_string(i), "20.000", "C", "10:00:00", "13/12/2026"});
  const std::string text = EncodeLinkText(grid);
  ASSERT_EQ(text.size(), kLinkAreaSize);
  EXPECT_EQ(text.back(), '\0');
  EXPECT_EQ(text.find('\0'), kLinkAreaSize - 1);

  // The row cut before its end is not counted; every whole row arrived.
  LinkGrid received = receiverGrid({{}, {}});
  ReceiveLinkText(text, received);
  const auto wholeRows = static_cast<std::size_t>(std::count(text.begin(), text.end(), kRowEnd));
  EXPECT_EQ(received.size(), wholeRows);
  EXPECT_EQ(received.back()[0], "CH" + std::to_string(wholeRows - 2));
  EXPECT_EQ(received.back()[4], "13/12/2026");
}

TEST(LinkText, AreaWithoutNulIsReadNoFurtherThanItsSize) {
  // An area full of one endless row: nothing past 20000 bytes is looked at, nothing is counted.
  std::string area(kLinkAreaSize + 5000, 'x');
  area[kLinkAreaSize + 10] = kRowEnd;
  LinkGrid grid = receiverGrid({{"h"}, {"a", "1", "", "", "", "TRUE"}});
  ReceiveLinkText(area, grid);
  EXPECT_EQ(grid, receiverGrid({{"h"}, {"a", "", "", "", "", "TRUE"}}));
}

TEST(LinkText, HostileBytesNeverBreakTheGrid) {
  std::string area;
  for (int i = 0; i < 30000; ++i) area.push_back(static_cast<char>((i * 7919 + 13) % 251 == 0 ? 0 : (i * 31) % 6 + 1));
  LinkGrid grid = receiverGrid({{}, {}});
  ReceiveLinkText(area, grid);
  ASSERT_GE(grid.size(), 2u);
  for (const auto& row : grid) EXPECT_EQ(row.size(), static_cast<std::size_t>(kReceiverColumns));
}

TEST(ReceiverGrid, SilenceMarksValuesInvalidOnceUntilTheNextReception) {
  ReceiverGrid receiver(0);
  // Five seconds without a text: the values are no longer current.
  receiver.receive(EncodeLinkText({{"H"}, {"A", "20.5"}, {"B", "21.5"}}), 1000);
  EXPECT_FALSE(receiver.checkSilence(1000 + 4999));
  EXPECT_EQ(receiver.grid()[1][1], "20.5");
  EXPECT_TRUE(receiver.checkSilence(1000 + 5000));
  EXPECT_EQ(receiver.grid()[1][1], kLinkInvalidValue);
  EXPECT_EQ(receiver.grid()[2][1], kLinkInvalidValue);
  EXPECT_EQ(receiver.grid()[2][0], "B");
  EXPECT_FALSE(receiver.checkSilence(1000 + 10000));
  receiver.receive(EncodeLinkText({{"H"}, {"A", "20.6"}, {"B", "21.6"}}), 20000);
  EXPECT_FALSE(receiver.silent());
  EXPECT_EQ(receiver.grid()[1][1], "20.6");
}

TEST(ReceiverGrid, MarksBelongToRowPositionsAndRowOneIsMarkedAtCreation) {
  ReceiverGrid receiver;
  EXPECT_TRUE(receiver.marked(1));
  receiver.receive(EncodeLinkText({{"H"}, {"A"}, {"B"}, {"C"}}), 0);
  EXPECT_TRUE(receiver.marked(1));
  EXPECT_FALSE(receiver.marked(2));
  receiver.toggleMark(2);
  receiver.toggleMark(1);
  EXPECT_FALSE(receiver.marked(1));
  EXPECT_EQ(receiver.grid()[1][kReceiverMarkColumn], "");  // empty, never "FALSE"
  EXPECT_TRUE(receiver.marked(2));
  receiver.toggleMark(0);   // the heading row has no mark
  receiver.toggleMark(99);  // past the grid
  EXPECT_FALSE(receiver.marked(0));
}

}  // namespace
}  // namespace vantrel
