#pragma once
// The "Reference Standard" page: the reference thermometer's serial number and how its reading is
// converted and corrected (none, thermocouple, ITS-90 or a curve-fit polynomial). The option, the
// thermocouple type, the output units and the ITS-90 fields act at the next rebuild of the channel
// table; the polynomial and thermocouple coefficients act once OK has saved them.
#include <QWidget>
#include <array>

#include "datalogger/reference_correction.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vantrel {

class ReferenceStandardPage : public QWidget {
  Q_OBJECT
 public:
  explicit ReferenceStandardPage(QWidget* parent = nullptr);

  // The page's fields over the coefficients last shown (which only OK and loading change).
  ReferenceStandard standard() const;
  // Shows a loaded standard: option, lists and the fields of every option.
  void showStandard(const ReferenceStandard& standard);

  QLineEdit* serialField() const { return serial_; }
  QRadioButton* optionButton(ReferenceOption option) const;
  QComboBox* typeList() const { return type_; }
  QComboBox* unitsList() const { return units_; }
  // Coefficient fields: thermocouple A … C, curve-fit A … D, ITS-90 above A … D, below A, B.
  QLineEdit* thermocoupleField(int i) const { return tc_[i]; }
  QLineEdit* curveFitField(int i) const { return curveFit_[i]; }
  QLineEdit* aboveField(int i) const { return above_[i]; }
  QLineEdit* belowField(int i) const { return below_[i]; }
  QLineEdit* wAlField() const { return wAl_; }
  QLineEdit* rwtpField() const { return rwtp_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  // A control that acts at once changed (option, type, units, an ITS-90 field, the serial).
  void standardEdited();
  void okPressed();
  void cancelPressed();

 private:
  QLineEdit* serial_ = nullptr;
  QButtonGroup* options_ = nullptr;
  QComboBox* type_ = nullptr;
  QComboBox* units_ = nullptr;
  std::array<QLineEdit*, 3> tc_{};
  std::array<QLineEdit*, 4> curveFit_{};
  std::array<QLineEdit*, 4> above_{};
  std::array<QLineEdit*, 2> below_{};
  QLineEdit* wAl_ = nullptr;
  QLineEdit* rwtp_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  ReferenceStandard shown_;
};

}  // namespace vantrel
