// The "Run Summary" window at the end of a test: a row per point of every unit, skipped points in
// red with their reason, U once a budget file is chosen and a budget file that cannot be used said
// so. The numbers are those worked by hand for the certificate's test of the same points.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "calibration/certificate_records.h"
#include "calibration/qt/run_summary_window.h"
#include "support/qt_test_app.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::CalibrationPoint;
using testing_support::steadyPoint;

TEST(RunSummaryWindowTest, RowsPerPointUOnceABudgetIsChosen) {
  testing_support::qtTestApp();
  testing_support::TempFolder folder("summary-window");
  CalibrationPoint skipped = steadyPoint(50, 49.990, 0.010, 3);
  skipped.skipped = true;
  CalibrationPoint wide = steadyPoint(100, 99.987, -0.015, 4, 0.02);
  wide.unit = {"99.982", "99.962", "99.982", "99.962"};
  wide.spreadMet = false;
  const std::string unit = folder.file("run-4-PRT 2-UUT-4711.ctd");
  ASSERT_EQ(testing_support::writeCalibrationFile(unit, {steadyPoint(0, 0.010, 0.020, 5), skipped, wide}), "");
  const std::string budget = folder.file("budget.txt");
  std::ofstream(budget) << "reference -50 200 0.020 2\n";
  const std::string broken = folder.file("broken.txt");
  std::ofstream(broken) << "reference nonsense\n";

  RunSummaryWindow window({folder.file("run.txt"), unit}, "REF");
  QTableWidget* table = window.table();
  ASSERT_EQ(table->rowCount(), 3);
  const auto row = [table](int r) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return cells;
  };
  EXPECT_EQ(row(0), (QStringList{"PRT 2", "UUT-4711", "1", "0", "0.020", "", "tolerances met"}));
  EXPECT_EQ(row(1), (QStringList{"PRT 2", "UUT-4711", "2", "50", "", "", "skipped: left before the reference was stable"}));
  EXPECT_EQ(table->item(1, 6)->foreground().color(), QColor(192, 0, 0));
  EXPECT_TRUE(window.budgetStatus().startsWith("Choose a budget file"));

  window.chooseBudgetFile = [&] { return QString::fromStdString(budget); };
  window.findChild<QPushButton*>(QStringLiteral("SummaryBudgetBrowse"))->click();
  EXPECT_EQ(row(0)[5], "0.020");
  EXPECT_EQ(row(2), (QStringList{"PRT 2", "UUT-4711", "3", "100", "-0.015", "0.024", "tolerances not met"}));

  window.setBudgetFile(QString::fromStdString(broken));
  EXPECT_TRUE(window.budgetStatus().startsWith("The budget file is not used: ")) << window.budgetStatus().toStdString();
  EXPECT_EQ(row(0)[5], "");
}

}  // namespace
}  // namespace vantrel
