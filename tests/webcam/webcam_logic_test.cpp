// The webcam still's name and stamp, the thumbnail grid's rows and cells, and the camera setting.
#include <gtest/gtest.h>

#include "devices/framework/date_time.h"
#include "webcam/camera_setting.h"
#include "webcam/image_list.h"
#include "webcam/still_plan.h"

namespace vantrel {
namespace {

// User formats are reset before and after each test, so the separators changed by one test cannot
// reach the others.
class StillPlanTest : public ::testing::Test {
 protected:
  void SetUp() override { userFormats() = UserFormats{}; }
  void TearDown() override { userFormats() = UserFormats{}; }
};

// The caption starts with three spaces, then the date with the full month name, the time, two
// spaces and "Reference: " with the reading.
TEST_F(StillPlanTest, NameIsTheBaseDirectlyFollowedByTheStampWithTheFullMonthName) {
  const double stamp = encodeDateTime(2026, 9, 4, 7, 5, 9);
  const StillPlan plan = planWebcamStill("/data/Block1", "/opt/vantrel/", stamp, "100.012");
  EXPECT_EQ(plan.fileName, "/data/Block12026_September_04_07_05_09.jpg");
  EXPECT_EQ(plan.caption, "   04/September/2026 07:05:09  Reference: 100.012");
}

// With an empty base, the name uses the program folder plus "TEST", and the caption shows "None"
// instead of the reading.
TEST_F(StillPlanTest, WithoutADataFolderTheStillIsNamedAfterTheProgramFolderAndSaysNone) {
  const double stamp = encodeDateTime(2027, 1, 31, 23, 59, 58);
  const StillPlan plan = planWebcamStill("", "/opt/vantrel/", stamp, "100.012");
  EXPECT_EQ(plan.fileName, "/opt/vantrel/TEST2027_January_31_23_59_58.jpg");
  EXPECT_EQ(plan.caption, "   31/January/2027 23:59:58  Reference: None");
  EXPECT_EQ(stillFailureText(plan.fileName), "Error creating /opt/vantrel/TEST2027_January_31_23_59_58.jpg");
}

// The user's date and time separators reach only the caption; the file name always uses
// underscores.
TEST_F(StillPlanTest, TheStampFollowsTheUsersSeparatorsButTheNameKeepsItsUnderscores) {
  userFormats().shortDateFormat = "dd.mm.yyyy";
  userFormats().longTimeFormat = "hh.nn.ss";
  const StillPlan plan = planWebcamStill("b", "/p/", encodeDateTime(2026, 12, 13, 8, 0, 1), "x");
  EXPECT_EQ(plan.fileName, "b2026_December_13_08_00_01.jpg");
  EXPECT_EQ(plan.caption, "   13.December.2026 08.00.01  Reference: x");
}

TEST(ThumbnailRows, OneRowPerThreeStillsAndASpareRowUpToFive) {
  // The pairs pin the rule: 0 to 2 stills give one row, 3 to 6 give two, 7 to 9 three, and 10 and
  // 12 four.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2},
                                       {6, 2}, {7, 3}, {8, 3}, {9, 3}, {10, 4}, {12, 4}};
  for (const auto& [images, rows] : cases) EXPECT_EQ(ThumbnailRows(images), rows) << images << " images";
}

TEST(ImageList, CellsHoldStillsRowByRowAndStartClearsTheSelection) {
  ImageList list;
  // With three stills per row, the repeated "d.jpg" fills row 1 columns 0 and 1. A column past the
  // filled ones, column 3, a negative row or a huge row each give nullopt.
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "d.jpg"}) list.add(name);  // a name may repeat
  EXPECT_EQ(list.rows(), 2);
  EXPECT_EQ(list.at(0, 0), "a.jpg");
  EXPECT_EQ(list.at(1, 0), "d.jpg");
  EXPECT_EQ(list.at(1, 1), "d.jpg");
  EXPECT_EQ(list.at(1, 2), std::nullopt);
  EXPECT_EQ(list.at(0, 3), std::nullopt);
  EXPECT_EQ(list.at(-1, 0), std::nullopt);
  EXPECT_EQ(list.at(1 << 30, 2), std::nullopt);
  list.select(0, 2);
  EXPECT_EQ(list.selected(), "c.jpg");
  // clear() also resets the selection to (0, 0), with nothing selected.
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.selectedRow(), 0);
  EXPECT_EQ(list.selectedColumn(), 0);
  EXPECT_EQ(list.selected(), std::nullopt);
}

TEST(CameraSetting, SimulatedOrANamedCameraOrTheFirstOne) {
  struct Case {
    const char* text;
    bool simulated;
    const char* name;
  };
  // Only the first line counts. "simulated" in any case and with surrounding spaces picks the
  // simulated camera; any other text names a camera; an empty or blank line gives neither.
  const Case cases[] = {{"", false, ""},
                        {"simulated\n", true, ""},
                        {"  Simulated \r\nignored", true, ""},
                        {"HD Pro Webcam C920\n", false, "HD Pro Webcam C920"},
                        {"\n", false, ""}};
  for (const Case& c : cases) {
    const CameraChoice choice = ParseCameraChoice(c.text);
    EXPECT_EQ(choice.simulated, c.simulated) << c.text;
    EXPECT_EQ(choice.name, c.name) << c.text;
  }
}

}  // namespace
}  // namespace vantrel
