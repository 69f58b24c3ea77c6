#pragma once
// The "Run Summary" window shown at "Test Complete": every unit's points with their error, U (once
// a budget file is chosen) and result, skipped points with their reason. A budget file is chosen
// here as in the certificate dialog; the numbers are the certificate's own.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "calibration/run_summary.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vantrel {

class RunSummaryWindow : public QWidget {
  Q_OBJECT
 public:
  RunSummaryWindow(std::vector<std::string> dataFiles, std::string referenceLabel, QWidget* parent = nullptr);

  // Reads the files again, with the budget file in the field (none when empty).
  void refresh();
  void setBudgetFile(const QString& path);
  // The budget file dialog; the real one when empty (tests answer it themselves).
  std::function<QString()> chooseBudgetFile;

  const RunSummary& summary() const { return summary_; }
  QTableWidget* table() const { return table_; }
  QString budgetStatus() const;

 private:
  void browse();

  std::vector<std::string> files_;
  std::string referenceLabel_;
  RunSummary summary_;
  QLineEdit* budget_;
  QLabel* status_;
  QTableWidget* table_;
};

// Shows the summary of a finished run beside `parent` (one window per datalogger window, brought
// up again and refreshed on later calls).
void showRunSummary(QWidget* parent, const std::vector<std::string>& dataFiles, const std::string& referenceLabel);

}  // namespace vantrel
