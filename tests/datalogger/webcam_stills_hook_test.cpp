// The end of each test point asks the webcams for a still, whether or not the screen is captured,
// with the reference reading the records carry.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

class WebcamStillsHook : public testing_support::CalibrationTest {};

TEST_F(WebcamStillsHook, OneRequestAtEachTestPointsEndAndNoneBefore) {
  settings.captureAtStability = false;
  apply();
  ASSERT_TRUE(start());
  int points = 0;
  for (int i = 0; i < 12 && rig.logger->TestPointIndex() < 2; ++i) {
    scan("100");
    if (rig.logger->TestPointIndex() > points) {
      ++points;
      EXPECT_EQ(rig.host.webcamStills, points) << "scan " << i;
      EXPECT_EQ(rig.logger->CaptureReferenceText(), rig.logger->channelTable()[kReference][1]);
    } else {
      EXPECT_EQ(rig.host.webcamStills, points) << "scan " << i;
    }
  }
  EXPECT_EQ(points, 1);
  EXPECT_TRUE(rig.host.captures.empty());  // the screen capture stays off
}

TEST_F(WebcamStillsHook, WithoutAReferenceRowTheStampSaysNone) {
  rig.logger->clearChoices();
  EXPECT_EQ(rig.logger->CaptureReferenceText(), "None");
}

}  // namespace
}  // namespace vantrel
