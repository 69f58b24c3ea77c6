// The uncertainty budget of a test point, worked by hand from the GUM's formulas, and the budget
// file's reader with its line-numbered refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calibration/reference_functions.h"
#include "calibration/student_t.h"
#include "calibration/uncertainty_budget.h"
#include "calibration_fixtures.h"
#include "support/temp_folder.h"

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

const BudgetComponent* find(const PointBudget& b, const std::string& name) {
  for (const BudgetComponent& c : b.components)
    if (c.name == name) return &c;
  return nullptr;
}

FitPairs handWorkedPoint() {
  FitPairs pairs = pairsOf({{20.002, 20.10}});
  FitPoint& p = pairs.points[0];
  p.referenceMeanText = "20.002";
  p.referenceReadings.values = {20.000, 20.002, 20.004};
  p.referenceReadings.mean = 20.002;
  p.referenceReadings.standardDeviation = 0.002;
  p.referenceReadings.standardDeviationOfMean = 0.002 / std::sqrt(3.0);
  p.referenceReadings.decimals = 3;
  p.unitReadings.values = {20.10, 20.10, 20.10};
  p.unitReadings.mean = 20.10;
  p.unitReadings.decimals = 2;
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
  const Case cases[] = {
      {"reference 0 50 0.01\n", 1, "needs FROM TO U K"},
      {"# ok\nreference 0 50 0,01 2\n", 2, "\"0,01\" is not a number"},
      {"reference 50 0 0.01 2\n", 1, "start lies above its end"},
      {"reference 0 50 0.01 0\n", 1, "coverage factor"},
      {"reference 0 50 -0.01 2\n", 1, "below 0"},
      {"reference 0 50 0.01 2 0\n", 1, "degrees of freedom"},
      {"reference 0 50 0.01 2 9 extra\n", 1, "unexpected \"extra\""},
      {"stability\n", 1, "needs a half-width"},
      {"\n\nstability 0.01 gaussian\n", 3, "no distribution"},
      {"stability 0.01\nstability 0.02\n", 2, "given already on line 1"},
      {"uniformity nan\n", 1, "not a number"},
      {"component drift 0.01\n", 1, "needs its distribution"},
      {"component drift 0.01 normal -3\n", 1, "degrees of freedom"},
      {"reference 0 50 0.01 2\nresolution 0.01\n", 2, "is no budget line"},
      {"stability 0.01\r\n\xff\xfe\x00junk\r\n", 2, "is no budget line"},
  };
  for (const Case& c : cases) {
    const BudgetSpecLoad load = ParseBudgetFile(c.text, "lab.bud");
    EXPECT_FALSE(load.ok) << c.text;
    EXPECT_EQ(load.line, c.line) << c.text;
    EXPECT_EQ(load.message.rfind("lab.bud line " + std::to_string(c.line) + ": ", 0), 0u) << load.message;
    EXPECT_NE(load.message.find(c.phrase), std::string::npos) << load.message;
    EXPECT_TRUE(load.budgetFile.reference.empty() && !load.budgetFile.stability) << "nothing of a refused file is used";
  }
}

TEST(BudgetFile, SurvivesAnyBytes) {
  std::mt19937 random(29);
  for (int i = 0; i < 300; ++i) {
    std::string bytes(random() % 200, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (i % 3 == 0) bytes = "reference " + bytes;
    const BudgetSpecLoad load = ParseBudgetFile(bytes);
    if (!load.ok) {
      EXPECT_GT(load.line, 0);
    }
  }
  EXPECT_TRUE(ParseBudgetFile("").ok);
}

TEST(BudgetFile, LoadsAFileAndNamesOneThatCannotBeRead) {
  testing_support::TempFolder folder("calibration");
  testing_support::writeBytes(folder.file("lab.bud"), kBudget);
  EXPECT_TRUE(LoadBudgetFile(folder.file("lab.bud")).ok);
  const BudgetSpecLoad missing = LoadBudgetFile(folder.file("none.bud"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.line, 0);
  EXPECT_NE(missing.message.find("none.bud"), std::string::npos) << missing.message;
}

TEST(PointBudget, CombinesTheComponentsAsWorkedByHand) {
  const FitPairs pairs = handWorkedPoint();
  const BudgetSpecLoad load = ParseBudgetFile(kBudget);
  ASSERT_TRUE(load.ok);
  const PointBudget b = PointUncertainty(pairs, 0, load.budgetFile, nullptr);
  EXPECT_EQ(b.problem, "");
  // Worked by hand: reference U/k = 0.005; repeatability of three readings 0.002/√3 (ν = 2);
  // resolutions 0.0005/√3 and 0.005/√3; stability 0.01/√3; uniformity 0.006/√6 (triangular);
  // immersion 0.002 (ν = 8); the unit's readings do not scatter.
  const double u[] = {0.005, 0.002 / std::sqrt(3.0), 0.0005 / std::sqrt(3.0), 0.0, 0.005 / std::sqrt(3.0),
                      0.01 / std::sqrt(3.0), 0.006 / std::sqrt(6.0), 0.002};
  const char* names[] = {"Reference standard", "Reference repeatability", "Reference resolution", "Unit repeatability",
                         "Unit resolution", "Source stability", "Source uniformity", "immersion"};
  double sum = 0;
  for (std::size_t i = 0; i < std::size(u); ++i) {
    const BudgetComponent* c = find(b, names[i]);
    ASSERT_TRUE(c) << names[i];
    EXPECT_NEAR(c->contribution, u[i], 1e-15) << names[i];
    sum += u[i] * u[i];
  }
  EXPECT_EQ(b.components.size(), std::size(u)) << "no fit, no fit residual";
  EXPECT_EQ(find(b, "Reference repeatability")->type, 'A');
  EXPECT_EQ(find(b, "Reference repeatability")->dof, 2);
  EXPECT_NEAR(b.combined, std::sqrt(sum), 1e-15);
  // Welch–Satterthwaite over the two finite ν: u_c⁴ / (u_rep⁴/2 + u_imm⁴/8).
  const double nu = sum * sum / (std::pow(u[1], 4) / 2 + std::pow(u[7], 4) / 8);
  EXPECT_NEAR(b.effectiveDof, nu, nu * 1e-12);
  EXPECT_NEAR(StudentTCdf(b.k, nu) - StudentTCdf(-b.k, nu), 0.9545, 1e-12);
  EXPECT_GT(b.k, 2.0);
  EXPECT_LT(b.k, 2.01);
  EXPECT_NEAR(b.expanded, b.k * b.combined, 1e-15);
}

TEST(PointBudget, FewReadingsRaiseTheCoverageFactor) {
  // A budget of the repeatability of two readings alone: ν_eff = 1, k = t(1) = tan(π·0.9545/2).
  FitPairs pairs = pairsOf({{10, 10}});
  pairs.points[0].referenceReadings.values = {10.0, 10.2};
  pairs.points[0].referenceReadings.standardDeviationOfMean = 0.1;
  pairs.points[0].referenceReadings.decimals = 12;
  pairs.points[0].unitReadings.decimals = 12;
  const PointBudget b = PointUncertainty(pairs, 0, {}, nullptr);
  EXPECT_NEAR(b.effectiveDof, 1, 1e-9);
  EXPECT_NEAR(b.k, std::tan(std::acos(-1.0) * 0.9545 / 2), 1e-6);
}

TEST(PointBudget, FitAddsItsResidualAndTheSensitivityOfTheReading) {
  // A platinum thermometer read in ohms: the unit's resolution of 0.001 Ω counts as
  // 0.001/√3 Ω times dt/dR, about 1/(R(TPW)·dWr/dt).
  std::vector<std::pair<double, double>> points;
  const double rwtp = 25.5;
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
  const PointBudget b = PointUncertainty(pairs, 2, ParseBudgetFile(kBudget).budgetFile, &fit);
  const BudgetComponent* residual = find(b, "Fit residual");
  ASSERT_TRUE(residual);
  EXPECT_EQ(residual->contribution, fit.standardDeviation);
  EXPECT_EQ(residual->dof, fit.degreesOfFreedom);
  const BudgetComponent* resolution = find(b, "Unit resolution");
  ASSERT_TRUE(resolution);
  EXPECT_EQ(resolution->unit, "Ω");
  const double slope = (Its90ReferenceW(100.05) - Its90ReferenceW(99.95)) / 0.1;
  EXPECT_NEAR(resolution->sensitivity, 1 / (rwtp * slope), 0.001 / (rwtp * slope));
  EXPECT_NE(b.problem.find("no reference range"), std::string::npos) << "100 °C lies beyond the certificate's ranges";
}

TEST(PointBudget, OneBudgetPerUsedPointAndTheLargest) {
  FitPairs pairs = pairsOf({{-20, -20}, {5, 5}, {40, 40}});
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
