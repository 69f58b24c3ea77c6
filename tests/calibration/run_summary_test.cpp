// The end-of-run summary: each unit's error, U (with a budget) and result per point, and skipped
// points with their reasons. The numbers are the hand-worked ones of the certificate's own test
// (the same three points), so the summary says what the certificate will.
#include <gtest/gtest.h>

#include <cstdio>

#include "calibration/certificate_records.h"
#include "calibration/run_summary.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::CalibrationPoint;
using testing_support::steadyPoint;

class RunSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Point 1 at 0 °C, the unit 0.020 °C high; point 2 left before stability; point 3 at 100 °C
    // with a bath that swings (error -0.015, U 0.024 with the budget below).
    CalibrationPoint skipped = steadyPoint(50, 49.990, 0.010, 3);
    skipped.skipped = true;
    CalibrationPoint wide = steadyPoint(100, 99.987, -0.015, 4, 0.02);
    wide.unit = {"99.982", "99.962", "99.982", "99.962"};
    wide.spreadMet = false;
    unit_ = folder_.file("run-4-PRT 2-UUT-4711.ctd");
    EXPECT_EQ(testing_support::writeCalibrationFile(unit_, {steadyPoint(0, 0.010, 0.020, 5), skipped, wide}), "");
    // The reference's own file, labelled with the start of the reference row's label.
    reference_ = folder_.file("run-3-REF-.ctd");
    ChannelRecord ref = testing_support::calibrationRecord(steadyPoint(0, 0.010, 0, 5));
    ref.channelLabel = "3 Dost 600  Chan 1 /";  // the first 20 characters, as a record keeps them
    EXPECT_EQ(appendChannelRecord(reference_, ref), "");
  }

  static BudgetFile budget(const std::string& text) {
    const BudgetSpecLoad load = ParseBudgetFile(text);
    EXPECT_TRUE(load.ok) << load.message;
    return load.budgetFile;
  }

  testing_support::TempFolder folder_{"run-summary"};
  std::string unit_, reference_;
};

TEST_F(RunSummaryTest, EachPointsErrorUAndResultWithTheSkippedPointsReason) {
  const RunSummary summary =
      BuildRunSummary({folder_.file("run.txt"), reference_, unit_}, "3 Dost 600  Chan 1 /dev/ttyUSB0",
                      budget("reference -50 200 0.020 2\n"), "b.txt");
  ASSERT_EQ(summary.units.size(), 1u);  // the store-file and the reference are not units
  const RunSummaryUnit& unit = summary.units[0];
  EXPECT_EQ(unit.label, "PRT 2");
  EXPECT_EQ(unit.serial, "UUT-4711");
  ASSERT_EQ(unit.points.size(), 3u);
  const auto cells = [](const RunSummaryPoint& p) {
    return std::vector<std::string>{p.point, p.setpoint, p.error, p.uncertainty, p.outcome};
  };
  EXPECT_EQ(cells(unit.points[0]), (std::vector<std::string>{"1", "0", "0.020", "0.020", "tolerances met"}));
  EXPECT_EQ(cells(unit.points[1]),
            (std::vector<std::string>{"2", "50", "", "", "skipped: left before the reference was stable"}));
  EXPECT_EQ(cells(unit.points[2]), (std::vector<std::string>{"3", "100", "-0.015", "0.024", "tolerances not met"}));
  EXPECT_TRUE(unit.points[0].result);
  EXPECT_FALSE(unit.points[1].result);

  EXPECT_EQ(RunSummaryLines(summary),
            (std::vector<std::string>{"unit\tserial\tpoint\tset-point\terror (°C)\tU (°C)\tresult",
                                      "PRT 2\tUUT-4711\t1\t0\t0.020\t0.020\ttolerances met",
                                      "PRT 2\tUUT-4711\t2\t50\t\t\tskipped: left before the reference was stable",
                                      "PRT 2\tUUT-4711\t3\t100\t-0.015\t0.024\ttolerances not met"}));
}

TEST_F(RunSummaryTest, WithoutABudgetNoUAndAnUnreadableFileIsSaid) {
  const std::string broken = folder_.file("run-5-X-.ctd");
  if (std::FILE* f = std::fopen(broken.c_str(), "wb")) {
    std::fputs("not a record", f);
    std::fclose(f);
  }
  const RunSummary summary = BuildRunSummary({unit_, broken}, "REF", std::nullopt);
  ASSERT_EQ(summary.units.size(), 2u);
  for (const RunSummaryPoint& p : summary.units[0].points) EXPECT_EQ(p.uncertainty, "") << p.point;
  EXPECT_EQ(summary.units[0].points[0].error, "0.020");
  EXPECT_TRUE(summary.units[1].points.empty());
  EXPECT_FALSE(summary.units[1].problem.empty());
  const std::vector<std::string> lines = RunSummaryLines(summary);
  // Named by its file when no record says its label.
  EXPECT_EQ(lines.back().rfind("run-5-X-.ctd\t\t\t\t\t\tunreadable: ", 0), 0u) << lines.back();
}

// A point an instrument fell silent in says so in the words of the records.
TEST_F(RunSummaryTest, ASilentPointGivesTheSilentReason) {
  CalibrationPoint silent = steadyPoint(25, 25.0, 0.01, 3);
  silent.reference[1] = "-1000";
  silent.skipped = true;
  const std::string file = folder_.file("run-6-PRT 3-.ctd");
  ASSERT_EQ(testing_support::writeCalibrationFile(file, {silent}), "");
  const RunSummary summary = BuildRunSummary({file}, "", std::nullopt);
  ASSERT_EQ(summary.units.size(), 1u);
  ASSERT_EQ(summary.units[0].points.size(), 1u);
  EXPECT_EQ(summary.units[0].points[0].outcome, std::string("skipped: ") + kSkipSilentText);
}

}  // namespace
}  // namespace vantrel
