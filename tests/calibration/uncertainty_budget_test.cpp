// The uncertainty budget of a test point, worked by hand from the GUM's formulas, and the budget
// file's reader with its line-numbered refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "calibration/certificate_report.h"
#include "calibration/student_t.h"
#include "calibration/uncertainty_budget.h"
#include "calibration_fixtures.h"
#include "support/temp_folder.h"
#include "thermometry/reference_functions.h"

namespace vantrel {
namespace {

using calibration_test::pairsOf;

constexpr const char* kBudget =
    "# reference standard, certificate 2024-17\r\n"
    "reference -50 0 0.020 2\r\n"
    "reference 0 50 0.010 2   # U = 0.010 at k = 2\r\n"
    "\r\n"
    "stability 0.01\r\n"
    "uniformity 0.006 triangular\r\n"
    "component immersion 0.002 normal 8\r\n";

// Linear search by component name; it returns nullptr when the name is absent, so tests can assert
// that a component exists or that it does not.
const BudgetComponent* find(const PointBudget& b, const std::string& name) {
  for (const BudgetComponent& c : b.components)
    if (c.name == name) return &c;
  return nullptr;
}

// The scans of a point: reference and unit readings taken together, newest first.
void setScans(FitPoint& p, const std::vector<std::pair<double, double>>& scans, int referenceDecimals, int unitDecimals) {
  // All three lists are cleared and refilled together so that scans and the two reading lists stay
  // the same length and in the same order.
  p.scans.clear();
  p.referenceReadings.values.clear();
  p.unitReadings.values.clear();
  for (const auto& [reference, unit] : scans) {
    p.scans.push_back({reference, unit});
    p.referenceReadings.values.push_back(reference);
    p.unitReadings.values.push_back(unit);
  }
  // The decimals are the digits the readings were stored with; PointUncertainty takes each
  // instrument's resolution from them when the budget has no resolution line, here 0.0005 for 3
  // decimals and 0.005 for 2.
  p.referenceReadings.decimals = referenceDecimals;
  p.unitReadings.decimals = unitDecimals;
}

// One point whose three reference scans 20.000, 20.002 and 20.004 average to the stated mean
// 20.002; the differences deviate from their mean 0.098 by +0.002, 0 and -0.002, so s = √(8e-6 /
// 2) = 0.002.
FitPairs handWorkedPoint() {
  FitPairs pairs = pairsOf({{20.002, 20.10}});
  FitPoint& p = pairs.points[0];
  p.referenceMeanText = "20.002";
  // The differences unit - reference are 0.100, 0.098, 0.096: s = 0.002.
  setScans(p, {{20.000, 20.10}, {20.002, 20.10}, {20.004, 20.10}}, 3, 2);
  return pairs;
}

TEST(BudgetFile, ReadsEveryKindOfLine) {
  const BudgetSpecLoad load = ParseBudgetFile(kBudget);
  ASSERT_TRUE(load.ok) << load.message;
  ASSERT_EQ(load.budgetFile.reference.size(), 2u);
  EXPECT_EQ(load.budgetFile.reference[1].fromC, 0);
  EXPECT_EQ(load.budgetFile.reference[1].toC, 50);
  EXPECT_EQ(load.budgetFile.reference[1].expanded, 0.010);
  EXPECT_EQ(load.budgetFile.reference[1].k, 2);
  // A reference line with no DOF field takes infinite degrees of freedom.
  EXPECT_TRUE(std::isinf(load.budgetFile.reference[1].dof));
  EXPECT_EQ(load.budgetFile.reference[1].line, 3);
  ASSERT_TRUE(load.budgetFile.stability);
  EXPECT_EQ(load.budgetFile.stability->distribution, Distribution::Rectangular);
  ASSERT_TRUE(load.budgetFile.uniformity);
  EXPECT_EQ(load.budgetFile.uniformity->distribution, Distribution::Triangular);
  ASSERT_EQ(load.budgetFile.others.size(), 1u);
  EXPECT_EQ(load.budgetFile.others[0].name, "immersion");
  EXPECT_EQ(load.budgetFile.others[0].dof, 8);
  EXPECT_EQ(load.budgetFile.others[0].line, 7);
}

TEST(BudgetFile, RefusesADamagedLineByItsNumber) {
  struct Case {
    std::string text;
    int line;
    const char* phrase;
  };
  // Each case gives the text, the line the refusal must name and a phrase its message must
  // contain; blank and comment lines count toward the line number, as in the 0,01 and gaussian
  // cases.
  const Case cases[] = {
      {"reference 0 50 0.01\n", 1, "needs FROM TO U K"},
      {"# ok\nreference 0 50 0,01 2\n", 2, "\"0,01\" is not a number"},
      {"reference 50 0 0.01 2\n", 1, "start lies above its end"},
      {"reference 0 50 0.01 0\n", 1, "coverage factor"},
      {"reference 0 50 -0.01 2\n", 1, "below 0"},
      {"reference 0 50 0.01 2 0\n", 1, "degrees of freedom"},
      // Below one degree of freedom k runs away (t at 1e-300 degrees is no coverage factor).
      {"reference 0 50 0.01 2 0.5\n", 1, "degrees of freedom must be 1 or more"},
      {"reference 0 50 0.01 2\ncomponent drift 0.01 normal 1e-300\n", 2, "not a number of 1 or more"},
      {"reference 0 50 0.01 2 9 extra\n", 1, "unexpected \"extra\""},
      {"stability\n", 1, "needs a half-width"},
      {"\n\nstability 0.01 gaussian\n", 3, "no distribution"},
      {"stability 0.01\nstability 0.02\n", 2, "given already on line 1"},
      {"uniformity nan\n", 1, "not a number"},
      {"component drift 0.01\n", 1, "needs its distribution"},
      {"component drift 0.01 normal -3\n", 1, "degrees of freedom"},
      {"reference 0 50 0.01 2\nresolution 0.01\n", 2, "\"resolution\" needs what"},
      {"reference 0 50 0.01 2\nresolution probe 0.01\n", 2, "neither \"reference\" nor \"unit\""},
      {"reference 0 50 0.01 2\nresolution unit 0\n", 2, "not a number above 0"},
      {"reference 0 50 0.01 2\nresolution unit 0.1 0.2\n", 2, "unexpected \"0.2\""},
      {"reference 0 50 0.01 2\nresolution unit 0.1\nresolution unit 0.01\n", 3, "given already on line 2"},
      {"reference 0 50 0.01 2\nsettle 0.01\n", 2, "is no budget line"},
      {"stability 0.01\r\n\xff\xfe\x00junk\r\n", 2, "is no budget line"},
  };
  // Passing "lab.bud" as the name checks that every refusal message begins "lab.bud line N: ".
  for (const Case& c : cases) {
    const BudgetSpecLoad load = ParseBudgetFile(c.text, "lab.bud");
    EXPECT_FALSE(load.ok) << c.text;
    EXPECT_EQ(load.line, c.line) << c.text;
    EXPECT_EQ(load.message.rfind("lab.bud line " + std::to_string(c.line) + ": ", 0), 0u) << load.message;
    EXPECT_NE(load.message.find(c.phrase), std::string::npos) << load.message;
    // On refusal the returned budgetFile stays empty even when earlier lines were valid, as in the
    // duplicate stability case.
    EXPECT_TRUE(load.budgetFile.reference.empty() && !load.budgetFile.stability) << "nothing of a refused file is used";
  }
}

// The empty, comment-only and reference-less texts are all read (readable is true), unlike a
// missing file, yet each is refused with the same message.
TEST(BudgetFile, RefusesABudgetWithoutTheReferenceStandard) {
  // Without it U would leave out what is usually the budget's largest part.
  for (const char* text : {"", "# nothing yet\n", "stability 0.01\nuniformity 0.005\n"}) {
    const BudgetSpecLoad load = ParseBudgetFile(text, "lab.bud");
    EXPECT_FALSE(load.ok) << text;
    EXPECT_TRUE(load.readable) << "the file was read: its content is refused";
    EXPECT_EQ(load.message, "lab.bud: no \"reference\" line: the reference standard's certificate (reference FROM TO U K "
                            "[DOF]) is part of every budget");
    EXPECT_FALSE(load.budgetFile.stability);
  }
}

TEST(BudgetFile, ReadsTheResolutionOfEachInstrument) {
  // Keywords and instrument names are matched regardless of case: RESOLUTION and Unit are
  // accepted.
  const BudgetSpecLoad load = ParseBudgetFile("reference 0 50 0.01 2\nresolution reference 0.001\nRESOLUTION Unit 0.01\n");
  ASSERT_TRUE(load.ok) << load.message;
  ASSERT_TRUE(load.budgetFile.referenceResolution);
  EXPECT_EQ(load.budgetFile.referenceResolution->value, 0.001);
  ASSERT_TRUE(load.budgetFile.unitResolution);
  EXPECT_EQ(load.budgetFile.unitResolution->value, 0.01);
  EXPECT_EQ(load.budgetFile.unitResolution->line, 3);
}

// The fixed seed 29 gives the same 300 random inputs on every run; every third gets a "reference "
// prefix so the parser goes past the keyword into the numbers; the only demands are that it
// returns and that any refusal has a message.
TEST(BudgetFile, SurvivesAnyBytes) {
  std::mt19937 random(29);
  for (int i = 0; i < 300; ++i) {
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (i % 3 == 0) bytes = "reference " + bytes;
    const BudgetSpecLoad load = ParseBudgetFile(bytes);
    if (!load.ok) {
      EXPECT_FALSE(load.message.empty());
    }
  }
}

// A file that cannot be opened is told apart from refused content: readable is false, line is 0
// and the message names the file.
TEST(BudgetFile, LoadsAFileAndNamesOneThatCannotBeRead) {
  testing_support::TempFolder folder("calibration");
  testing_support::writeBytes(folder.file("lab.bud"), kBudget);
  EXPECT_TRUE(LoadBudgetFile(folder.file("lab.bud")).ok);
  const BudgetSpecLoad missing = LoadBudgetFile(folder.file("none.bud"));
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.readable);
  EXPECT_EQ(missing.line, 0);
  EXPECT_NE(missing.message.find("none.bud"), std::string::npos) << missing.message;
}

TEST(PointBudget, CombinesTheComponentsAsWorkedByHand) {
  const FitPairs pairs = handWorkedPoint();
  const BudgetSpecLoad load = ParseBudgetFile(kBudget);
  ASSERT_TRUE(load.ok);
  // No fit result is passed, so the budget has no fit residual and all seven components come from
  // the point and kBudget.
  const PointBudget b = PointUncertainty(pairs, 0, load.budgetFile, nullptr);
  EXPECT_EQ(b.problem, "");
  // Worked by hand: reference U/k = 0.005; the error's repeatability over three scans 0.002/√3
  // (ν = 2); resolutions from the stored digits 0.0005/√3 and 0.005/√3; stability 0.01/√3;
  // uniformity 0.006/√6 (triangular); immersion 0.002 (ν = 8).
  const double u[] = {0.005, 0.002 / std::sqrt(3.0), 0.0005 / std::sqrt(3.0), 0.005 / std::sqrt(3.0),
                      0.01 / std::sqrt(3.0), 0.006 / std::sqrt(6.0), 0.002};
  const char* names[] = {"Reference standard", "Repeatability of the error", "Reference resolution",
                         "Unit resolution", "Source stability", "Source uniformity", "immersion"};
  // With these seven values the sum of squares is about 7.808e-5, giving u_c ≈ 0.00884.
  double sum = 0;
  for (std::size_t i = 0; i < std::size(u); ++i) {
    const BudgetComponent* c = find(b, names[i]);
    ASSERT_TRUE(c) << names[i];
    EXPECT_NEAR(c->contribution, u[i], 1e-15) << names[i];
    sum += u[i] * u[i];
  }
  EXPECT_EQ(b.components.size(), std::size(u)) << "no fit, no fit residual";
  EXPECT_EQ(find(b, "Repeatability of the error")->type, 'A');
  EXPECT_EQ(find(b, "Repeatability of the error")->dof, 2);
  EXPECT_TRUE(b.resolutionFromStoredDigits);
  EXPECT_NEAR(b.combined, std::sqrt(sum), 1e-15);
  // Welch–Satterthwaite over the two finite ν: u_c⁴ / (u_rep⁴/2 + u_imm⁴/8); k is taken at the
  // whole number below it.
  const double nu = sum * sum / (std::pow(u[1], 4) / 2 + std::pow(u[6], 4) / 8);
  EXPECT_NEAR(b.effectiveDof, nu, nu * 1e-12);
  EXPECT_EQ(b.coverageDof, std::floor(nu));
  // 0.9545 is the coverage probability; k is checked by its defining property rather than by a
  // fixed number.
  EXPECT_NEAR(StudentTCdf(b.k, std::floor(nu)) - StudentTCdf(-b.k, std::floor(nu)), 0.9545, 1e-12);
  EXPECT_GT(b.k, 2.0);
  EXPECT_LT(b.k, 2.01);
  EXPECT_NEAR(b.expanded, b.k * b.combined, 1e-15);
}

TEST(PointBudget, CoverageFactorIsTakenAtTheTruncatedEffectiveDegreesOfFreedom) {
  // Two scans whose differences are 0 and -0.2: u = 0.1 with ν = 1. A reference standard of
  // u = 0.1·√0.0817 = 0.0285832 (ν = ∞) brings ν_eff to (1 + 0.0817)² = 1.17. The GUM's G.4.1
  // truncates it to 1 before taking t: k = t(1) = tan(π·0.9545/2) = 13.97, never t(1.17) = 9.85
  // printed beside "ν_eff = 1".
  FitPairs pairs = pairsOf({{10, 10}});
  // Twelve decimals make both resolution terms negligible, so ν_eff rests on the repeatability (ν
  // = 1) and the reference (ν = ∞) alone.
  setScans(pairs.points[0], {{10.0, 10.0}, {10.2, 10.0}}, 12, 12);
  const double uReference = 0.1 * std::sqrt(0.0817);
  char line[80];
  // Writing 2·uReference with %.17g keeps enough digits for U/2 to parse back to uReference; the
  // range 0 to 50 covers the point at 10.
  std::snprintf(line, sizeof line, "reference 0 50 %.17g 2\n", 2 * uReference);
  const PointBudget b = PointUncertainty(pairs, 0, ParseBudgetFile(line).budgetFile, nullptr);
  EXPECT_NEAR(b.effectiveDof, 1.0817 * 1.0817, 1e-9);
  EXPECT_EQ(b.coverageDof, 1);
  EXPECT_NEAR(b.k, std::tan(std::acos(-1.0) * 0.9545 / 2), 1e-6);
  // The printed degrees of freedom are the truncated ones, matching the k actually used.
  EXPECT_EQ(DofText(b.coverageDof), "1");
}

TEST(PointBudget, CoverageDegreesOfFreedom) {
  // Finite values are floored to whole numbers; a huge count becomes infinity, so the text shows
  // ∞.
  EXPECT_EQ(CoverageDof(48.12), 48);
  EXPECT_EQ(CoverageDof(1.0), 1);
  // So many degrees of freedom are the normal distribution's: printed "∞", not 2278354841.
  EXPECT_TRUE(std::isinf(CoverageDof(2278354841.0)));
  EXPECT_EQ(DofText(CoverageDof(2278354841.0)), "∞");
  EXPECT_TRUE(std::isinf(CoverageDof(kInfiniteDof)));
  // At 999999 degrees of freedom the coverage factor already lies within 1e-5 of the normal
  // distribution's.
  EXPECT_NEAR(CoverageFactor(CoverageDof(999999.0)), CoverageFactor(kInfiniteDof), 1e-5);
}

TEST(PointBudget, TheBathsMovementCancelsInTheErrorsRepeatability) {
  // The bath swings by ±0.05 °C and both thermometers follow it; the differences unit - reference
  // are 0.101, 0.099, 0.100, 0.100: s = √(2·0.001² / 3) = 0.000816497, s/√4 = 0.000408248 with
  // ν = 3. Reference and unit repeatabilities counted apart would each carry the swing
  // (0.0289 °C).
  FitPairs pairs = pairsOf({{30, 30.1}});
  // Reference and unit move together by ±0.05, so the four differences are 0.101, 0.099, 0.100 and
  // 0.100, and only their spread enters the repeatability.
  setScans(pairs.points[0], {{30.05, 30.151}, {29.95, 30.049}, {30.05, 30.150}, {29.95, 30.050}}, 3, 3);
  const PointBudget b = PointUncertainty(pairs, 0, ParseBudgetFile(kBudget).budgetFile, nullptr);
  const BudgetComponent* repeat = find(b, "Repeatability of the error");
  ASSERT_TRUE(repeat);
  EXPECT_NEAR(repeat->contribution, 0.000408248290463863, 1e-12);
  EXPECT_EQ(repeat->dof, 3);
  // No separate reference or unit repeatability component is produced, so the swing is not counted
  // twice.
  EXPECT_FALSE(find(b, "Reference repeatability"));
  EXPECT_FALSE(find(b, "Unit repeatability"));
}

TEST(PointBudget, ResolutionLinesGiveHalfTheLastDigitAsARectangle) {
  // resolution reference 0.001 -> 0.0005/√3 = 0.000288675; resolution unit 0.01 -> 0.00288675.
  const FitPairs pairs = handWorkedPoint();
  const BudgetFile budget =
      ParseBudgetFile("reference 0 50 0.01 2\nresolution reference 0.001\nresolution unit 0.01\n").budgetFile;
  const PointBudget b = PointUncertainty(pairs, 0, budget, nullptr);
  // These budget lines replace the stored digits; 0.001 and 0.01 are full last digits, halved and
  // then divided by √3.
  EXPECT_NEAR(find(b, "Reference resolution")->contribution, 0.000288675134594813, 1e-15);
  EXPECT_NEAR(find(b, "Unit resolution")->contribution, 0.00288675134594813, 1e-15);
  EXPECT_EQ(find(b, "Unit resolution")->distribution, Distribution::Rectangular);
  EXPECT_FALSE(b.resolutionFromStoredDigits);
  // Readings stored with six decimals would have given 5e-7 °C.
  FitPairs stored = handWorkedPoint();
  // Only the unit's stored decimals change, to 6; with no resolution line the half-digit 5e-7 is
  // the component's value, before the √3.
  stored.points[0].unitReadings.decimals = 6;
  const PointBudget fromDigits = PointUncertainty(stored, 0, ParseBudgetFile("reference 0 50 0.01 2\n").budgetFile, nullptr);
  EXPECT_NEAR(find(fromDigits, "Unit resolution")->value, 5e-7, 1e-20);
  EXPECT_TRUE(fromDigits.resolutionFromStoredDigits);
}

TEST(PointBudget, DistributionsTurnHalfWidthsIntoStandardUncertainties) {
  // 0.01 as a rectangle 0.01/√3, a triangle 0.01/√6, a U 0.01/√2 (the arcsine of a bath cycling
  // between its limits), a normal 0.01 itself.
  const FitPairs pairs = handWorkedPoint();
  // The same half-width 0.01 under each distribution name, including the hyphenated u-shaped.
  const BudgetFile budget = ParseBudgetFile(
                                "reference 0 50 0.01 2\ncomponent r 0.01 rectangular\ncomponent t 0.01 triangular\n"
                                "component u 0.01 u-shaped\ncomponent n 0.01 normal\n")
                                .budgetFile;
  const PointBudget b = PointUncertainty(pairs, 0, budget, nullptr);
  EXPECT_NEAR(find(b, "r")->contribution, 0.00577350269189626, 1e-15);
  EXPECT_NEAR(find(b, "t")->contribution, 0.00408248290463863, 1e-15);
  EXPECT_NEAR(find(b, "u")->contribution, 0.00707106781186548, 1e-15);
  EXPECT_NEAR(find(b, "n")->contribution, 0.01, 1e-15);
}

TEST(PointBudget, WhereTwoReferenceRangesOverlapTheLargerUncertaintyHolds) {
  // 25 °C lies in both ranges: u = 0.040/2 = 0.020 holds, not 0.010/2.
  for (const char* text : {"reference -50 50 0.040 2\nreference 0 100 0.010 2\n",
                           "reference 0 100 0.010 2\nreference -50 50 0.040 2\n"}) {
    const PointBudget b = PointUncertainty(pairsOf({{25, 25}}), 0, ParseBudgetFile(text).budgetFile, nullptr);
    ASSERT_TRUE(find(b, "Reference standard")) << text;
    EXPECT_EQ(find(b, "Reference standard")->contribution, 0.020) << text;
  }
}

TEST(PointBudget, FitAddsItsResidualAndTheSensitivityOfTheReading) {
  // A platinum thermometer read in ohms: the unit's resolution of 0.001 Ω counts as
  // 0.001/√3 Ω times dt/dR, about 1/(R(TPW)·dWr/dt).
  std::vector<std::pair<double, double>> points;
  const double rwtp = 25.5;
  // Resistances follow the reference function at four points with an offset of 1e-4 Ω only at 100
  // °C, so the ITS-90 fit has a nonzero residual standard deviation to report.
  for (double t : {0.01, 29.7646, 100.0, 156.5985}) points.emplace_back(t, rwtp * Its90ReferenceW(t) + (t == 100.0 ? 1e-4 : 0));
  FitPairs pairs = pairsOf(points, 10);
  for (FitPoint& p : pairs.points) {
    p.unitReadings.decimals = 3;
    p.referenceReadings.decimals = 3;
  }
  FitOptions o;
  o.model = FitModel::Its90;
  const FitResult fit = FitCoefficients(pairs, o);
  ASSERT_TRUE(fit.ok) << fit.message;
  ASSERT_GT(fit.degreesOfFreedom, 0);
  // Point index 2 is the one at 100 °C.
  const PointBudget b = PointUncertainty(pairs, 2, ParseBudgetFile(kBudget).budgetFile, &fit);
  const BudgetComponent* residual = find(b, "Fit residual");
  ASSERT_TRUE(residual);
  EXPECT_EQ(residual->contribution, fit.standardDeviation);
  EXPECT_EQ(residual->dof, fit.degreesOfFreedom);
  const BudgetComponent* resolution = find(b, "Unit resolution");
  ASSERT_TRUE(resolution);
  EXPECT_EQ(resolution->unit, "Ω");
  // dWr/dt is taken as a central difference over ±0.05 °C, and the sensitivity must agree with
  // 1/(R(TPW)·dWr/dt) to within 0.1 %.
  const double slope = (Its90ReferenceW(100.05) - Its90ReferenceW(99.95)) / 0.1;
  EXPECT_NEAR(resolution->sensitivity, 1 / (rwtp * slope), 0.001 / (rwtp * slope));
  // kBudget's reference ranges end at 50 °C; the budget is still produced, with the gap reported
  // in problem.
  EXPECT_NE(b.problem.find("no reference range"), std::string::npos) << "100 °C lies beyond the certificate's ranges";
}

TEST(PointBudget, OneBudgetPerUsedPointAndTheLargest) {
  FitPairs pairs = pairsOf({{-20, -20}, {5, 5}, {40, 40}});
  // The skipped middle point gets no budget, so two remain, and the second keeps its record index
  // 2 rather than being renumbered.
  pairs.points[1].skip = SkipReason::Skipped;
  const std::vector<PointBudget> budgets = UncertaintyBudgets(pairs, ParseBudgetFile(kBudget).budgetFile, nullptr);
  ASSERT_EQ(budgets.size(), 2u);
  EXPECT_EQ(budgets[1].record, 2u);
  // -20 °C falls in the range of U = 0.020.
  EXPECT_EQ(LargestExpanded(budgets), &budgets[0]);
  EXPECT_EQ(LargestExpanded({}), nullptr);
}

}  // namespace
}  // namespace vantrel
