#pragma once
// "Select Channel Units": chooses Celsius, Fahrenheit, Kelvin or probe output for one channel of
// the window that opened it.
#include <QDialog>

class QComboBox;
class QLabel;

namespace vantrel {

class DeviceWindow;

class SelectUnitsDialog final : public QDialog {
  Q_OBJECT
 public:
  static SelectUnitsDialog& instance();
  // List entry preselected for a unit text (last match wins: C, F, K, P).
  static int entryForUnits(const QString& units);
  // Shows the dialog modally for row `row` of `window` and applies the choice to that window only.
  void run(DeviceWindow* window, int row);
  // Applies OK (index 0..3) or Cancel (-1) as the dialog would.
  static void apply(DeviceWindow* window, int row, int index);

  QComboBox* list() const { return list_; }

 private:
  SelectUnitsDialog();
  QLabel* windowLabel_;
  QLabel* channelLabel_;
  QComboBox* list_;
};

}  // namespace vantrel
