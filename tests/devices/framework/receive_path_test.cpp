// Receive buffer, trend history, comms log: the pieces every reading passes through.
#include <gtest/gtest.h>

#include "devices/framework/comms_log.h"
#include "devices/framework/receive_buffer.h"
#include "devices/framework/trend_history.h"

namespace vantrel {
namespace {

TEST(ReceiveBuffer, ClearsWhenMoreThan190BytesGatherWithoutATerminator) {
  ReceiveBuffer buffer;
  for (int i = 0; i < 190; ++i) ASSERT_TRUE(buffer.append('x'));
  EXPECT_EQ(buffer.size(), 190u);
  EXPECT_FALSE(buffer.append('x'));  // the 191st byte empties the buffer
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_TRUE(buffer.append('a'));   // and the next byte starts a new line
  EXPECT_EQ(buffer.view(), "a");
}

TEST(ReceiveBuffer, CuttingNeverReachesBeforeTheStart) {
  ReceiveBuffer buffer;
  buffer.append('\n');
  EXPECT_EQ(buffer.withoutTail(2), "");
  buffer.clear();
  for (char c : std::string("ab\r\n")) buffer.append(static_cast<std::uint8_t>(c));
  EXPECT_EQ(buffer.withoutTail(2), "ab");
}

TEST(TrendHistory, ShiftsLeftStoresInvalidAsMinus1000AndKeepsRowsOnResize) {
  TrendHistory h;
  h.resize(2);
  h.shift({"1.5", "abc"}, 0.25);
  h.shift({"2.5", ""}, 0.5);
  EXPECT_EQ(h.series(0)[98], 1.5);
  EXPECT_EQ(h.series(0)[99], 2.5);
  EXPECT_EQ(h.series(1)[99], -1000.0);
  EXPECT_FALSE(TrendHistory::holdsReading(h.series(0)[0]));  // never read: empty, not 0
  EXPECT_EQ(h.times()[99], 0.5);
  h.resize(3);
  EXPECT_EQ(h.series(0)[99], 2.5);  // kept
  EXPECT_FALSE(TrendHistory::holdsReading(h.series(2)[99]));  // new row starts empty
}

TEST(TrendHistory, GridShiftCounterRunsOneToTwentyAndWraps) {
  TrendHistory h;
  h.resize(1);
  EXPECT_EQ(h.gridShiftCounter(), 0);
  for (int i = 1; i <= 20; ++i) {
    h.shift({"1"}, 0);
    ASSERT_EQ(h.gridShiftCounter(), i);
  }
  h.shift({"1"}, 0);
  EXPECT_EQ(h.gridShiftCounter(), 1);
  for (int i = 0; i < 19; ++i) h.shift({"1"}, 0);
  EXPECT_EQ(h.gridShiftCounter(), 20);  // the 20th reading after a wrap
}

TEST(CommsLog, IsClearedCompletelyWhenALineArrivesAbove50Lines) {
  CommsLog log;
  for (int i = 0; i < 51; ++i) EXPECT_FALSE(log.add("line"));
  EXPECT_EQ(log.lines().size(), 51u);
  EXPECT_TRUE(log.add("next"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "next");
}

}  // namespace
}  // namespace vantrel
