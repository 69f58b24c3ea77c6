// The set-point reaches the chosen source through the table rebuild, and only that source.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

class SetpointHandOver : public testing_support::CalibrationTest {};

TEST_F(SetpointHandOver, NothingIsHandedOverBeforeTheFirstStart) {
  rig.refresh();
  EXPECT_FALSE(rig.logger->SetpointInForce());
  EXPECT_TRUE(bath->sent.empty());
}

TEST_F(SetpointHandOver, TheCurrentSetpointIsSentAndForcedBackAtEveryRebuild) {
  settings.setpoints[0] = "30.456";
  apply();
  ASSERT_TRUE(start());
  rig.refresh();
  EXPECT_EQ(bath->setpointField(), "30.46");  // two decimals at most
  bath->setField("45");                       // typed by the user in the device window
  rig.refresh();
  rig.refresh();
  EXPECT_EQ(bath->sent, (std::vector<std::string>{"30.46", "30.46"}));
}

TEST_F(SetpointHandOver, FollowsTheSetpointChannelWhenRowsShift) {
  // A second bath after the first: its "Setpoint" row takes the chosen row's number when the
  // first bath's "Proc Var" is switched off, yet must never receive the set-point.
  auto& second = rig.add(3, "THart7012Window", "COM7").row("Setpoint", "0");
  rig.refresh();
  ASSERT_TRUE(start());
  bath->at(0).enabled = "FALSE";
  meter->at(0).enabled = "FALSE";
  meter->at(1).enabled = "FALSE";
  rig.refresh();
  EXPECT_EQ(rig.logger->SetpointRow(), 1);
  EXPECT_EQ(rig.logger->channelTable()[2][0], "2 Block  Setpoint COM7");
  EXPECT_TRUE(second.sent.empty());
  EXPECT_EQ(bath->setpointField(), "100");
}

TEST_F(SetpointHandOver, KindsWithoutHandOverReceiveNothing) {
  auto& ffi = rig.add(4, "TTalvickWindow", "COM8").row("Setpoint", "0");
  rig.refresh();
  ASSERT_TRUE(rig.logger->chooseSetpointRow(5));
  ASSERT_TRUE(start());
  rig.runFor(1'000);
  EXPECT_TRUE(ffi.sent.empty());
  EXPECT_TRUE(bath->sent.empty());
}

TEST_F(SetpointHandOver, ParkingReachesTheSourceAfterTheTestHasEnded) {
  settings.parkWhenFinished = true;
  settings.parkingTemperature = "21.5";
  apply();
  ASSERT_TRUE(start());
  for (int i = 0; i < 3; ++i) {
    rig.logger->requestForward();
    rig.clock.advance(400);
    rig.logger->tick();
  }
  ASSERT_FALSE(rig.logger->isLoggingRunning());
  rig.refresh();
  EXPECT_EQ(bath->setpointField(), "21.5");
}

}  // namespace
}  // namespace vantrel
