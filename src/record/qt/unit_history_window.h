#pragma once
// "Unit History...": every calibration of a unit in the lab's record, the error at each set-point
// by date, the drift per set-point and the plot, for the unit of the file open in the data viewer
// (or any serial typed in). The window names the record it reads.
#include <QDialog>
#include <string>
#include <vector>

#include "record/record_location.h"
#include "record/unit_history.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace vantrel {

class UnitHistoryWindow : public QDialog {
  Q_OBJECT
 public:
  UnitHistoryWindow(QWidget* parent, const RecordLocation& location, const std::string& serial,
                    const std::string& model);
  // Reads the record again for the serial and model shown; the window says why when it cannot.
  void reload();

  const std::vector<HistoryPoint>& points() const { return points_; }
  const QTableWidget* table() const { return table_; }
  QString status() const;

 private:
  RecordLocation location_;
  QLineEdit* serial_;
  QLineEdit* model_;
  QTableWidget* table_;
  QLabel* plot_;
  QLabel* status_;
  std::vector<HistoryPoint> points_;
};

// Adds "Unit History..." to the data viewer's commands on the open file.
void registerUnitHistoryCommand();

}  // namespace vantrel
