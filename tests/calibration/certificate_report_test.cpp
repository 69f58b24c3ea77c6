// The certificate's model: one row per test point with the texts the PDF and the CSV share, points
// that are no result shown as such, U and k from the budget file, the fits and the budget of the
// point with the largest U. Expected values are worked by hand from the readings below.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/certificate_report.h"
#include "calibration/calibration_fixtures.h"
#include "calibration/certificate_records.h"
#include "calibration/reference_functions.h"
#include "support/temp_folder.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

using testing_support::CalibrationPoint;
using testing_support::steadyPoint;

class CertificateReportTest : public ::testing::Test {
 protected:
  // Point 1 at 0 °C: every reading the same, the unit 0.020 °C high. Point 2 skipped at 50 °C.
  // Point 3 at 100 °C: readings 0.02 °C either side of the mean, spread tolerance not met.
  void SetUp() override {
    CalibrationPoint skipped = steadyPoint(50, 49.990, 0.010, 3);
    skipped.skipped = true;
    CalibrationPoint wide = steadyPoint(100, 99.987, -0.015, 4, 0.02);
    wide.spreadMet = false;
    points_ = {steadyPoint(0, 0.010, 0.020, 5), skipped, wide};
  }

  CertificateReport build(const CertificateOptions& options) {
    const std::string file = folder_.file("run-1-PRT 2-UUT-4711.ctd");
    std::remove(file.c_str());
    EXPECT_EQ(testing_support::writeCalibrationFile(file, points_), "");
    return BuildCertificate(CtdFile::open(file), options);
  }

  static BudgetFile budget(const std::string& text) {
    const BudgetSpecLoad load = ParseBudgetFile(text);
    EXPECT_TRUE(load.ok) << load.message;
    return load.budgetFile;
  }

  std::vector<CalibrationPoint> points_;
  testing_support::TempFolder folder_{"certificate"};
};

TEST_F(CertificateReportTest, TableRowsAndCsvCarryTheHandWorkedNumbers) {
  CertificateOptions options;
  options.budget = budget("reference -50 200 0.020 2\n");
  const CertificateReport report = build(options);
  ASSERT_TRUE(report.readable);
  ASSERT_EQ(report.rows.size(), 3u);
  EXPECT_EQ(report.resultCount(), 2u);

  // Point 1: u_c = sqrt(0.010² + 2·(0.0005/√3)²) = 0.0100083 °C, all degrees of freedom infinite
  // (the repeatabilities are 0), so k = 2.00 and U = 0.0200 -> "0.020".
  EXPECT_EQ(report.rows[0].cells, (CertificateCells{"1", "0", "0.010", "0.030", "0.020", "0.020", "2.00", "met"}));
  // Point 2 is no result: no values, the reason in place of the tolerances.
  EXPECT_FALSE(report.rows[1].result);
  EXPECT_EQ(report.rows[1].cells, (CertificateCells{"2", "50", "", "", "", "", "", "skipped before stability"}));
  // Point 3: s = 0.0230940 for both columns, s/√4 = 0.0115470; u_c² = 0.010² + 2·0.0115470² +
  // 2·(0.0005/√3)² -> u_c = 0.0191528 °C; ν_eff = u_c⁴ / (2·0.0115470⁴ / 3) = 11.35, so k lies
  // between t(12) = 2.23 and t(11) = 2.25 of the 95.45 % table and U = 0.043.
  const CertificateCells& wide = report.rows[2].cells;
  EXPECT_EQ(wide[0], "3");
  EXPECT_EQ(wide[1], "100");
  EXPECT_EQ(wide[2], "99.987");
  EXPECT_EQ(wide[3], "99.972");
  EXPECT_EQ(wide[4], "-0.015");
  EXPECT_EQ(wide[5], "0.043");
  const double k = std::stod(wide[6]);
  EXPECT_GE(k, 2.23);
  EXPECT_LE(k, 2.26);
  EXPECT_EQ(wide[7], "not met");

  EXPECT_EQ(CertificateCsv(report),
            "point,set-point (°C),reference (°C),unit reading (°C),error (°C),U (°C),k,tolerances\n"
            "1,0,0.010,0.030,0.020,0.020,2.00,met\n"
            "2,50,,,,,,skipped before stability\n"
            "3,100,99.987,99.972,-0.015,0.043," + wide[6] + ",not met\n");
}

TEST_F(CertificateReportTest, LargestBudgetIsThatOfTheWidestPointComponentByComponent) {
  CertificateOptions options;
  options.budget = budget("reference -50 200 0.020 2\nstability 0.01\n");
  const CertificateReport report = build(options);
  ASSERT_TRUE(report.largestBudget);
  const CertificateBudget& b = *report.largestBudget;
  EXPECT_EQ(b.record, 2u);
  EXPECT_EQ(b.pointTitle, "Test point 3, set-point 100, reference 99.987 °C");
  auto line = [&](const std::string& name) -> const BudgetCells* {
    for (const BudgetCells& l : b.lines)
      if (l[0] == name) return &l;
    return nullptr;
  };
  const BudgetCells* reference = line("Reference standard");
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ((*reference)[3], "0.0200 °C");  // U of the certificate
  EXPECT_EQ((*reference)[4], "0.0100 °C");  // U / k
  EXPECT_EQ((*reference)[7], "∞");
  const BudgetCells* repeat = line("Unit repeatability");
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ((*repeat)[4], "0.0115 °C");
  EXPECT_EQ((*repeat)[7], "3");
  const BudgetCells* stability = line("Source stability");
  ASSERT_NE(stability, nullptr);
  EXPECT_EQ((*stability)[2], "rectangular");
  EXPECT_EQ((*stability)[4], "0.00577 °C");  // 0.01 / √3
  // u_c² = 0.0191528² + 0.00577350² -> u_c = 0.0200041
  EXPECT_EQ(b.combined, "0.0200");
}

TEST_F(CertificateReportTest, WithoutBudgetNoUncertaintyIsStated) {
  const CertificateReport report = build({});
  for (const CertificateRow& row : report.rows) {
    EXPECT_EQ(row.cells[5], "");
    EXPECT_EQ(row.cells[6], "");
  }
  EXPECT_FALSE(report.largestBudget);
  EXPECT_NE(std::find(report.notes.begin(), report.notes.end(),
                      "No budget file was given: the certificate states no uncertainty."),
            report.notes.end());
}

TEST_F(CertificateReportTest, PointOutsideTheReferenceRangesGetsNoUncertainty) {
  CertificateOptions options;
  options.budget = budget("reference -50 60 0.020 2\n");
  const CertificateReport report = build(options);
  EXPECT_EQ(report.rows[0].cells[5], "0.020");
  EXPECT_EQ(report.rows[2].cells[5], "");
  EXPECT_EQ(report.rows[2].cells[6], "");
  bool named = false;
  for (const std::string& note : report.notes) named = named || note.find("Point 3: no uncertainty stated") == 0;
  EXPECT_TRUE(named);
  // The largest U is taken among the points whose U is stated.
  ASSERT_TRUE(report.largestBudget);
  EXPECT_EQ(report.largestBudget->record, 0u);
}

TEST_F(CertificateReportTest, UnitReferenceAndTestDetailsComeFromTheRecords) {
  const CertificateReport report = build({});
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(report.unit, (Pairs{{"Serial number", "UUT-4711"},
                                {"Model", "Model 5626"},
                                {"Job reference", "JOB-2025-017"},
                                {"Device type", "Pt100"},
                                {"Channel", "PRT 2"}}));
  EXPECT_EQ(report.reference, (Pairs{{"Serial number", "SPRT-1034"}, {"Coefficients used", "A = 0, B = 0, C = 1, D = 0"}}));
  ASSERT_GE(report.test.size(), 4u);
  EXPECT_EQ(report.test[0], (std::pair<std::string, std::string>{"Date", "2025-02-10 12:00:00"}));
  EXPECT_EQ(report.test[1].second, "0.05 °C");
  EXPECT_EQ(report.test[2].second, "0.5 °C");
  // Each row keeps its record for the plot.
  ASSERT_TRUE(report.rows[2].channelRecord);
  EXPECT_EQ(report.rows[2].channelRecord->referenceMeans[0], "99.987");
}

TEST_F(CertificateReportTest, FitSectionListsCoefficientsAndResidualsOfTheUsedPoints) {
  CertificateOptions options;
  FitOptions poly;
  poly.model = FitModel::Poly;
  poly.degree = 1;
  options.fits = {poly};
  const CertificateReport report = build(options);
  ASSERT_EQ(report.fits.size(), 1u);
  const CertificateFit& fit = report.fits[0];
  ASSERT_TRUE(fit.fit.ok) << fit.fit.message;
  EXPECT_EQ(fit.title, "poly, degree 1");
  ASSERT_EQ(fit.coefficients.size(), 4u);
  EXPECT_EQ(fit.coefficients[0].first, "A");
  EXPECT_EQ(fit.coefficients[3].first, "D");
  // Two points, two coefficients: the line passes through both, t = C·x + D with
  // C = (99.987 - 0.010) / (99.972 - 0.030) and the residuals vanish.
  EXPECT_NEAR(std::stod(fit.coefficients[2].second), (99.987 - 0.010) / (99.972 - 0.030), 1e-12);
  ASSERT_EQ(fit.residuals.size(), 2u);
  EXPECT_EQ(fit.residuals[0][0], "1");
  EXPECT_EQ(fit.residuals[1][0], "3");
  EXPECT_EQ(fit.residuals[1][1], "99.98700");
  EXPECT_EQ(fit.residuals[1][3], "0.00000");
  EXPECT_EQ(fit.degreesOfFreedom, "0");
}

TEST_F(CertificateReportTest, RefusedFitIsReportedNotHidden) {
  CertificateOptions options;
  FitOptions cubic;
  cubic.model = FitModel::Poly;
  cubic.degree = 3;  // four coefficients from two points
  options.fits = {cubic};
  const CertificateReport report = build(options);
  ASSERT_EQ(report.fits.size(), 1u);
  EXPECT_FALSE(report.fits[0].fit.ok);
  EXPECT_TRUE(report.fits[0].coefficients.empty());
  bool noted = false;
  for (const std::string& note : report.notes) noted = noted || note.find("fit was not made") != std::string::npos;
  EXPECT_TRUE(noted);
}

// A platinum thermometer read in ohms: the table gives its readings in ohms and its error as the
// temperature its fit makes of the reading less the reference, not ohms less degrees.
TEST(CertificateReport, UnitReadInOhmsShowsOhmsAndTheErrorInDegrees) {
  const CvdCoefficients iec = calibration_test::iec60751();
  std::vector<std::pair<double, double>> points;
  for (double t : {0.0, 50.0, 100.0, 150.0, 200.0})
    points.emplace_back(t, std::round(CvdResistance(iec, t) * 1000) / 1000);
  FitPairs pairs = calibration_test::pairsOf(points, 10);
  for (FitPoint& p : pairs.points) {
    p.referenceReadings.decimals = 3;
    p.unitReadings.decimals = 3;
    p.offsetMet = p.spreadMet = true;
  }
  CertificateOptions options;
  FitOptions cvd;
  cvd.model = FitModel::Cvd;
  options.fits = {cvd};
  const CertificateReport report = BuildCertificate(pairs, {}, options);
  ASSERT_TRUE(report.fits.at(0).fit.ok) << report.fits[0].fit.message;
  EXPECT_EQ(report.headings[3], "unit reading (Ω)");
  ASSERT_EQ(report.rows.size(), 5u);
  // 100 °C on the published curve: 138.5055 Ω, printed to the milliohm.
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.3f", points[2].second);
  EXPECT_EQ(report.rows[2].cells[3], expected);
  for (const CertificateRow& row : report.rows) EXPECT_LT(std::fabs(std::stod(row.cells[4])), 0.002) << row.cells[4];
}

TEST(CertificateReport, LongFileKeepsRecordsForTheFirstHundredPlotsOnly) {
  testing_support::TempFolder folder("certificate-long");
  const std::string file = folder.file("years.ctd");
  std::vector<CalibrationPoint> points(kMaxCertificatePlots + 1, steadyPoint(25, 25.002, 0.01, 3));
  ASSERT_EQ(testing_support::writeCalibrationFile(file, points), "");
  const CertificateReport report = BuildCertificate(CtdFile::open(file), {});
  ASSERT_EQ(report.rows.size(), kMaxCertificatePlots + 1);
  EXPECT_TRUE(report.rows[kMaxCertificatePlots - 1].channelRecord);
  EXPECT_FALSE(report.rows[kMaxCertificatePlots].channelRecord);
  EXPECT_EQ(report.rows[kMaxCertificatePlots].cells[2], "25.002");  // still a row of the table
  EXPECT_NE(std::find(report.notes.begin(), report.notes.end(), "Plots are shown for the first 100 of 101 test points."),
            report.notes.end());
}

// A damaged file's texts: huge numbers, fault marks, text where numbers belong. Every row is still
// a row, nothing is cut, and the budget stays finite or is not stated.
TEST(CertificateReport, DamagedRecordsGiveRowsWithoutBrokenNumbers) {
  testing_support::TempFolder folder("certificate-damaged");
  const std::string file = folder.file("damaged.ctd");
  CalibrationPoint huge = steadyPoint(25, 25, 0, 3);
  huge.setpoint = "9e307";
  huge.referenceMean = "1e300";
  huge.unitMean = "-1e300";
  huge.reference = {"1e300", "-1e300", "abc"};
  CalibrationPoint fault = steadyPoint(30, 30, 0, 3);
  fault.referenceMean = "-1000";
  CalibrationPoint words = steadyPoint(40, 40, 0, 3);
  words.unitMean = "n/a";
  words.setpoint = "\xff\x01";
  ASSERT_EQ(testing_support::writeCalibrationFile(file, {huge, fault, words}), "");
  CertificateOptions options;
  options.budget = ParseBudgetFile("reference -1e308 1e308 0.02 2\n").budgetFile;
  const CertificateReport report = BuildCertificate(CtdFile::open(file), options);
  ASSERT_EQ(report.rows.size(), 3u);
  EXPECT_EQ(report.rows[0].cells[1], "9e307");
  EXPECT_EQ(report.rows[0].cells[2], "1e+300");
  EXPECT_EQ(report.rows[0].cells[3], "-1e+300");
  EXPECT_EQ(report.rows[1].cells[7], "no valid reference mean");
  EXPECT_EQ(report.rows[2].cells[7], "no valid unit mean");
  EXPECT_FALSE(CertificateCsv(report).empty());
}

TEST(CertificateReport, UnreadableFileGivesNoRowsAndSaysWhy) {
  const CertificateReport report = BuildCertificate(CtdFile::open("/nonexistent/run.ctd"), {});
  EXPECT_FALSE(report.readable);
  EXPECT_TRUE(report.rows.empty());
  ASSERT_FALSE(report.notes.empty());
  EXPECT_NE(report.notes.front().find("/nonexistent/run.ctd"), std::string::npos);
}

TEST(CertificateNumbers, ExpandedUncertaintyHasTwoSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.0234, "0.023"}, {0.0996, "0.10"}, {1.26, "1.3"}, {12.4, "12"}, {0.000123, "0.00012"},
      {0.02, "0.020"},   {0.0095, "0.0095"}, {0.00999, "0.010"}, {0, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(UncertaintyText(value), text) << value;
}

TEST(CertificateNumbers, FixedTextNeverShowsMinusZeroAndDofTruncates) {
  EXPECT_EQ(FixedText(-0.0001, 3), "0.000");
  EXPECT_EQ(FixedText(-0.0006, 3), "-0.001");
  EXPECT_EQ(FixedText(NAN, 3), "-");
  EXPECT_EQ(DofText(11.99), "11");
  EXPECT_EQ(DofText(kInfiniteDof), "∞");
  EXPECT_EQ(BudgetValueText(0.0115470), "0.0115");
  EXPECT_EQ(BudgetValueText(1.0), "1.00");
}

}  // namespace
}  // namespace vantrel
