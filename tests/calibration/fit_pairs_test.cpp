// Test points read back from a temperature-data file as calibration pairs: the means, the
// readings behind them and their spread, and the points that take no part.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calibration/coefficient_fit.h"
#include "calibration/fit_pairs.h"
#include "calibration/uncertainty_budget.h"
#include "calibration_fixtures.h"
#include "datalogger/channel_record_io.h"
#include "viewer/ctd_file.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using calibration_test::pointRecord;

class FitPairsFile : public ::testing::Test {
 protected:
  testing_support::TempFolder folder{"calibration"};
  std::string path = folder.file("unit.ctd");

  void append(const ChannelRecord& r) { ASSERT_EQ(appendChannelRecord(path, r), ""); }
};

TEST_F(FitPairsFile, ReadsEachPointsMeansReadingsAndSpread) {
  append(pointRecord("25.000000", {"25.012", "25.014", "25.010"}, {"25.11", "25.13", "25.12"}, "25.012", "25.12"));
  append(pointRecord("50.000000", {"50.003"}, {"138.51"}, "50.003", "138.51"));
  const FitPairs pairs = ReadFitPairs(path);
  ASSERT_TRUE(pairs.readable);
  EXPECT_EQ(pairs.problem, "");
  ASSERT_EQ(pairs.points.size(), 2u);
  const FitPoint& p = pairs.points[0];
  EXPECT_TRUE(p.used());
  EXPECT_EQ(p.record, 0u);
  EXPECT_EQ(p.setpoint, 25.0);
  EXPECT_EQ(p.reference, 25.012);
  EXPECT_EQ(p.unit, 25.12);
  EXPECT_EQ(p.meanCount, 3);
  EXPECT_TRUE(p.offsetMet);
  EXPECT_TRUE(p.spreadMet);
  // 25.012, 25.014, 25.010: deviations 0, +0.002, -0.002 -> s = sqrt(8e-6 / 2) = 0.002; the
  // unstable reading after the window takes no part.
  ASSERT_EQ(p.referenceReadings.count(), 3);
  EXPECT_NEAR(p.referenceReadings.mean, 25.012, 1e-12);
  EXPECT_NEAR(p.referenceReadings.standardDeviation, 0.002, 1e-12);
  EXPECT_NEAR(p.referenceReadings.standardDeviationOfMean, 0.002 / std::sqrt(3.0), 1e-12);
  EXPECT_EQ(p.referenceReadings.decimals, 3);
  EXPECT_NEAR(p.referenceReadings.halfDigit(), 0.0005, 1e-15);
  EXPECT_NEAR(p.unitReadings.standardDeviation, 0.01, 1e-12);
  EXPECT_EQ(p.unitReadings.decimals, 2);
  // One reading: no spread to tell.
  EXPECT_EQ(pairs.points[1].unitReadings.count(), 1);
  EXPECT_EQ(pairs.points[1].unitReadings.standardDeviation, 0);
  // The unit and the test, from the record.
  EXPECT_EQ(pairs.details.unitSerial, "UUT-42");
  EXPECT_EQ(pairs.details.model, "Model 5");
  EXPECT_EQ(pairs.details.jobReference, "JOB-9");
  EXPECT_EQ(pairs.details.deviceType, 10);
  EXPECT_EQ(pairs.details.deviceTypeName, "Pt100");
  EXPECT_EQ(pairs.details.referenceSerial, "REF-1");
}

TEST_F(FitPairsFile, LeavesOutSkippedPointsAndFaultMarksAndListsThem) {
  struct Case {
    const char* referenceMean;
    const char* unitMean;
    bool skipped;
    SkipReason reason;
  };
  const Case cases[] = {
      {"10.001", "10.05", false, SkipReason::None},
      {"20.001", "20.05", true, SkipReason::Skipped},
      {"-1000", "30.05", false, SkipReason::NoReferenceMean},
      {"-2000", "40.05", false, SkipReason::NoReferenceMean},
      {"-5000", "50.05", false, SkipReason::NoReferenceMean},
      {"", "60.05", false, SkipReason::NoReferenceMean},
      {"70.001", "-1000", false, SkipReason::NoUnitMean},
      {"80.001", "eighty", false, SkipReason::NoUnitMean},
      // Skipped because the reference fell silent: its reading is the invalid mark.
      {"-1000", "90.05", true, SkipReason::Silent},
  };
  for (const Case& c : cases) {
    ChannelRecord r = pointRecord("1.000000", {c.referenceMean}, {c.unitMean}, c.referenceMean, c.unitMean);
    if (c.skipped) r.readingStatus[0] = kStatusSkipped;
    append(r);
  }
  const FitPairs pairs = ReadFitPairs(path);
  ASSERT_EQ(pairs.points.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(pairs.points[k].skip, cases[k].reason) << "point " << k + 1;
  EXPECT_EQ(pairs.usedCount(), 1u);
  const std::vector<std::string> lines = pairs.leftOutLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "point 2 (set-point 1.000000): left before the reference was stable");
  EXPECT_EQ(lines[1], "point 3 (set-point 1.000000): no valid reference mean");
  EXPECT_EQ(lines[5], "point 7 (set-point 1.000000): no valid unit mean");
  EXPECT_EQ(lines[7], "point 9 (set-point 1.000000): an instrument was silent");
  // The viewer's sentence for each skipped record gives the same reason.
  const CtdFile file = CtdFile::open(path);
  for (std::size_t k : {1u, 8u}) {
    const auto record = file.record(k);
    ASSERT_TRUE(record);
    EXPECT_NE(NotAResultText(*record).find(SkipReasonText(pairs.points[k].skip)), std::string::npos)
        << NotAResultText(*record);
  }
}

TEST_F(FitPairsFile, FileThatCannotBeReadIsSaidSo) {
  const FitPairs missing = ReadFitPairs(folder.file("none.ctd"));
  EXPECT_FALSE(missing.readable);
  EXPECT_NE(missing.problem, "");
  testing_support::writeBytes(path, "");
  const FitPairs empty = ReadFitPairs(path);
  EXPECT_FALSE(empty.readable);
  EXPECT_TRUE(empty.points.empty());
  // A torn record after a whole one: the whole one is read and the rest reported.
  append(pointRecord("25.000000", {"25.012"}, {"25.11"}, "25.012", "25.11"));
  testing_support::writeBytes(path, testing_support::readBytes(path) + std::string(100, '\x07'));
  const FitPairs torn = ReadFitPairs(path);
  EXPECT_TRUE(torn.readable);
  EXPECT_EQ(torn.points.size(), 1u);
  EXPECT_NE(torn.problem, "");
}

TEST_F(FitPairsFile, RecordsOfAnyTextsGivePairsFitsAndBudgetsWithoutHarm) {
  std::mt19937 random(2929);
  auto text = [&] {
    // Numbers, fault marks, blanks and bytes of any kind, as a damaged record may hold them.
    switch (random() % 4) {
      case 0: return std::to_string(static_cast<int>(random() % 2000) - 500) + "." + std::to_string(random() % 1000);
      case 1: return std::string(random() % 2 ? "-1000" : "-5000");
      case 2: return std::string();
      default: {
        std::string bytes(random() % 20, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        return bytes;
      }
    }
  };
  const std::int32_t deviceTypes[] = {0, 5, 8, 10, 11, 100};
  for (int round = 0; round < 40; ++round) {
    std::filesystem::remove(path);
    for (int k = 0; k < 3; ++k) {
      ChannelRecord r = pointRecord("1.0", {"1.0"}, {"1.0"}, "1.0", "1.0");
      for (int i = 0; i < ChannelRecord::kEntries; ++i) {
        r.referenceReadings[i] = text();
        r.channelValues[i] = text();
        r.readingStatus[i] = static_cast<std::int32_t>(random() % 5) - 1;
      }
      r.referenceMeans[0] = text();
      r.channelMeans[0] = text();
      r.setpoints[0] = text();
      r.meanCount = text();
      r.deviceType = deviceTypes[random() % std::size(deviceTypes)];
      r.timeStamp = 46000.5;  // a record of the program's own: the file reader trusts it
      append(r);
    }
    const FitPairs pairs = ReadFitPairs(path);
    ASSERT_EQ(pairs.points.size(), 3u);
    for (FitModel m : {FitModel::Poly, FitModel::Its90, FitModel::Cvd, FitModel::Thermocouple}) {
      FitOptions o;
      o.model = m;
      o.thermocoupleType = ThermocoupleType::K;
      const FitResult fit = FitCoefficients(pairs, o);
      EXPECT_TRUE(fit.ok || !fit.message.empty());
      for (const PointBudget& b : UncertaintyBudgets(pairs, {}, &fit)) EXPECT_FALSE(b.expanded < 0);
    }
  }
}

TEST(ReadingSpread, ReadingsOfTheMeanWindowOnly) {
  ChannelRecord::Texts texts;
  std::array<std::int32_t, ChannelRecord::kEntries> status = ChannelRecord::filledStatus();
  texts[0] = "1.5";
  texts[1] = "-1000";  // an invalid reading counts for nothing, as in the datalogger's mean
  texts[2] = "2.5";
  texts[3] = "100.0";  // beyond the window
  for (int i = 0; i < 4; ++i) status[i] = kStatusPostStability;
  const ReadingSpread s = SpreadOf(texts, status, 3, "2.0");
  ASSERT_EQ(s.count(), 2);
  EXPECT_EQ(s.mean, 2.0);
  EXPECT_NEAR(s.standardDeviation, std::sqrt(0.5), 1e-15);
  EXPECT_EQ(s.decimals, 1);
  // Without a count: every entry the point recorded.
  EXPECT_EQ(SpreadOf(texts, status, 0, "").count(), 3);
}

}  // namespace
}  // namespace vantrel
