// The certificate's model: one row per test point with the texts the PDF and the CSV share, points
// that are no result shown as such, U and k from the budget file, the fits and the budget of the
// point with the largest U. Expected values are worked by hand from the readings below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "calibration/calibration_fixtures.h"
#include "calibration/certificate_records.h"
#include "calibration/certificate_report.h"
#include "support/temp_folder.h"
#include "thermometry/reference_functions.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

using testing_support::CalibrationPoint;
using testing_support::steadyPoint;

class CertificateReportTest : public ::testing::Test {
 protected:
  // Point 1 at 0 °C: every reading the same, the unit 0.020 °C high. Point 2 skipped at 50 °C.
  // Point 3 at 100 °C: the bath swings the reference 0.02 °C either side of its mean and the
  // unit, which follows it, 0.01 °C: the differences unit - reference are -0.025, -0.005, -0.025,
  // -0.005; spread tolerance not met.
  void SetUp() override {
    CalibrationPoint skipped = steadyPoint(50, 49.990, 0.010, 3);
    skipped.skipped = true;
    CalibrationPoint wide = steadyPoint(100, 99.987, -0.015, 4, 0.02);
    wide.unit = {"99.982", "99.962", "99.982", "99.962"};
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
  EXPECT_EQ(report.rows[1].cells, (CertificateCells{"2", "50", "", "", "", "", "", "left before the reference was stable"}));
  // Point 3: the differences' s = 0.0115470, s/√4 = 0.00577350 (ν = 3); u_c² = 0.010² +
  // 0.00577350² + 2·(0.0005/√3)² -> u_c = 0.0115542 °C; ν_eff = u_c⁴ / (0.00577350⁴ / 3) = 48.12,
  // taken as 48: k = t(48) = 2.0534 (worked apart from this code), U = 0.023726 -> "0.024".
  // Counting the reference's and the unit's repeatability apart would have given U = 0.043.
  const CertificateCells& wide = report.rows[2].cells;
  EXPECT_EQ(wide[0], "3");
  EXPECT_EQ(wide[1], "100");
  EXPECT_EQ(wide[2], "99.987");
  EXPECT_EQ(wide[3], "99.972");
  EXPECT_EQ(wide[4], "-0.015");
  EXPECT_EQ(wide[5], "0.024");
  EXPECT_EQ(wide[6], "2.05");
  EXPECT_EQ(wide[7], "not met");

  const std::string csv = CertificateCsv(report);
  EXPECT_EQ(csv.substr(csv.find("\n\n") + 2),
            "point,set-point (°C),reference (°C),unit reading (°C),error (°C),U (°C),k,tolerances\n"
            "1,0,0.010,0.030,0.020,0.020,2.00,met\n"
            "2,50,,,,,,left before the reference was stable\n"
            "3,100,99.987,99.972,-0.015,0.024,2.05,not met\n");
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
  const BudgetCells* repeat = line("Repeatability of the error");
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ((*repeat)[4], "0.00577 °C");
  EXPECT_EQ((*repeat)[7], "3");
  const BudgetCells* stability = line("Source stability");
  ASSERT_NE(stability, nullptr);
  EXPECT_EQ((*stability)[2], "rectangular");
  EXPECT_EQ((*stability)[4], "0.00577 °C");  // 0.01 / √3
  // u_c² = 0.0115542² + 0.00577350² -> u_c = 0.0129164; ν_eff = u_c⁴ / (0.00577350⁴ / 3) = 75.1,
  // printed as k was taken at it.
  EXPECT_EQ(b.combined, "0.0129");
  EXPECT_EQ(b.effectiveDof, "75");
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

TEST_F(CertificateReportTest, APointOutsideEveryReferenceRangeKeepsTheCertificateFromBeingFinal) {
  CertificateOptions options;
  options.budget = budget("reference -50 60 0.020 2\n");
  const CertificateReport report = build(options);
  EXPECT_EQ(report.rows[0].cells[5], "0.020");
  EXPECT_EQ(report.rows[2].cells[5], "");
  // No final certificate states a point without its uncertainty; a draft may.
  EXPECT_TRUE(report.refusals.empty());
  EXPECT_NE(std::find(report.missing.begin(), report.missing.end(),
                      "the uncertainty of point 3: no reference range of the budget file holds 99.987 °C"),
            report.missing.end());
}

TEST_F(CertificateReportTest, SaysWhenTheResolutionCameFromTheStoredDigits) {
  auto saysStoredDigits = [](const CertificateReport& r) {
    for (const std::string& note : r.notes)
      if (note.find("The resolution was taken from the digits the readings were stored with") == 0) return true;
    return false;
  };
  CertificateOptions options;
  options.budget = budget("reference -50 200 0.020 2\n");
  EXPECT_TRUE(saysStoredDigits(build(options)));
  options.budget = budget("reference -50 200 0.020 2\nresolution reference 0.001\nresolution unit 0.001\n");
  const CertificateReport report = build(options);
  EXPECT_FALSE(saysStoredDigits(report));
  EXPECT_TRUE(report.refusals.empty());
}

TEST_F(CertificateReportTest, TheErrorIsRoundedToUsDecimalPlaceAndTheColumnsAgree) {
  // Stored with six decimals: reference 10.000400, reading 10.012600, error 0.0122. U = 2·0.0100
  // = "0.020" has three decimals: the error rounds to 0.012, the reference to 10.000, and the
  // reading is printed as their sum so that the columns add up (10.012, where the reading on its
  // own would round to 10.013 and the columns would say 0.013).
  CalibrationPoint p = steadyPoint(10, 10.0004, 0.0122, 5, 0, 6);
  points_ = {p};
  CertificateOptions options;
  options.budget = budget("reference -50 60 0.020 2\nresolution reference 0.00001\nresolution unit 0.00001\n");
  const CertificateReport report = build(options);
  ASSERT_EQ(report.rows.size(), 1u);
  EXPECT_EQ(report.rows[0].cells, (CertificateCells{"1", "10", "10.000", "10.012", "0.012", "0.020", "2.00", "met"}));
}

TEST_F(CertificateReportTest, ValuesOutsideTheirRangeRefuseTheCertificate) {
  points_[0].referenceMean = "1e308";
  const CertificateReport report = build({});
  bool named = false;
  for (const std::string& why : report.refusals)
    named = named || why.rfind("point 1: the reference mean 1e308 is not a temperature", 0) == 0;
  EXPECT_TRUE(named);
}

// The unit's readings in ohms: a Pt100 at 0, 100, 200 and 300 °C on the IEC curve, the reading at
// 100 °C 0.010 Ω high. Readings with six decimals, the reference with four.
std::vector<CalibrationPoint> ohmsRun(const std::string& rowUnits) {
  const CvdCoefficients iec = calibration_test::iec60751();
  std::vector<CalibrationPoint> points;
  for (double t : {0.0, 100.0, 200.0, 300.0}) {
    char ref[32], ohms[32], sp[32];
    std::snprintf(ref, sizeof ref, "%.4f", t);
    std::snprintf(ohms, sizeof ohms, "%.6f", CvdResistance(iec, t) + (t == 100 ? 0.010 : 0));
    std::snprintf(sp, sizeof sp, "%.6f", t);
    CalibrationPoint p;
    p.setpoint = sp;
    p.reference = {ref, ref, ref};
    p.unit = {ohms, ohms, ohms};
    p.referenceMean = ref;
    p.unitMean = ohms;
    p.rowUnits = rowUnits;
    points.push_back(p);
  }
  return points;
}

TEST_F(CertificateReportTest, AConvertedErrorIsTheFittedTemperatureLessTheReference) {
  // Least squares of the Callendar-Van Dusen curve through the four points, worked apart from
  // this code: the fitted temperatures less the references are -0.00384, +0.01186, -0.01224 and
  // +0.00421 °C. The raised reading at 100 °C reads high.
  points_ = ohmsRun("Ohms");
  CertificateOptions options;
  FitOptions cvd;
  cvd.model = FitModel::Cvd;
  options.fits = {cvd};
  const CertificateReport report = build(options);
  EXPECT_TRUE(report.refusals.empty()) << report.refusals.front();
  ASSERT_EQ(report.rows.size(), 4u);
  EXPECT_EQ(report.headings[3], "unit reading (Ω)");
  const char* errors[] = {"-0.0038", "0.0119", "-0.0122", "0.0042"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(report.rows[i].cells[4], errors[i]) << "point " << i + 1;
  EXPECT_EQ(report.rows[1].cells[3], "138.515500");
}

TEST_F(CertificateReportTest, TheUnitOfTheReadingsMustBeKnownNotAssumed) {
  FitOptions cvd;
  cvd.model = FitModel::Cvd;
  struct Case {
    const char* name;
    std::vector<CalibrationPoint> points;
    std::optional<ReadingQuantity> option;
    std::vector<FitOptions> fits;
    const char* refusal;  // a phrase of it; "" for none
  };
  std::vector<CalibrationPoint> celsius = {steadyPoint(0, 0.010, 0.020, 5), steadyPoint(100, 99.987, -0.015, 4)};
  std::vector<CalibrationPoint> celsiusKept = celsius;
  for (CalibrationPoint& p : celsiusKept) p.rowUnits = "C";
  const Case cases[] = {
      {"ohms recorded, no converting fit", ohmsRun("Ohms"), std::nullopt, {},
       "the run recorded the unit's readings in \"Ohms\": an error in °C needs readings in °C"},
      {"ohms not recorded: not plausible as °C", ohmsRun(""), std::nullopt, {},
       "the file does not say what the unit's readings are, and they are not plausible as °C (point 1 reads 100.000000"},
      {"ohms said on the command line", ohmsRun(""), ReadingQuantity::Ohms, {}, "the unit's readings are in ohms"},
      {"recorded °C, told millivolts", celsiusKept, ReadingQuantity::Millivolts, {}, "but --reading-unit says millivolts"},
      {"ohms recorded as °C with a cvd fit", ohmsRun("C"), std::nullopt, {cvd}, "the cvd fit takes readings in ohms"},
      {"ohms recorded with a cvd fit", ohmsRun("Ohms"), std::nullopt, {cvd}, ""},
      {"ohms told with a cvd fit", ohmsRun(""), ReadingQuantity::Ohms, {cvd}, ""},
      {"°C recorded as \"Cel\"", celsiusKept, std::nullopt, {}, ""},
      {"°C not recorded, plausible", celsius, std::nullopt, {}, ""},
  };
  for (const Case& c : cases) {
    points_ = c.points;
    if (std::string(c.name) == "°C recorded as \"Cel\"")
      for (CalibrationPoint& p : points_) p.rowUnits = "Cel";
    CertificateOptions options;
    options.readingUnit = c.option;
    options.fits = c.fits;
    const CertificateReport report = build(options);
    if (std::string(c.refusal).empty()) {
      EXPECT_TRUE(report.refusals.empty()) << c.name << ": " << report.refusals.front();
      continue;
    }
    bool found = false;
    for (const std::string& why : report.refusals) found = found || why.find(c.refusal) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << (report.refusals.empty() ? std::string("no refusal") : report.refusals.front());
  }
}

TEST_F(CertificateReportTest, UnitReferenceAndTestDetailsComeFromTheRecords) {
  const CertificateReport report = build({});
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(report.unit, (Pairs{{"Maker", "(not stated)"},
                                {"Serial number", "UUT-4711"},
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
  EXPECT_EQ(fit.coefficients[0].name, "A");
  EXPECT_EQ(fit.coefficients[3].name, "D");
  // Two points, two coefficients: the line passes through both, t = C·x + D with
  // C = (99.987 - 0.010) / (99.972 - 0.030) and the residuals vanish.
  EXPECT_NEAR(std::stod(fit.coefficients[2].value), (99.987 - 0.010) / (99.972 - 0.030), 1e-12);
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
