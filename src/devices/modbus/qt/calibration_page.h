#pragma once
// A calibration block's "Cal" page: the request check boxes the block serves inside its Modbus
// cycle, the new serial number and adjustment point fields, and what comes back (serial number,
// adjustment log, coefficient table). Shown only in calibration-service mode; a plain lab sees the
// block as a source and nothing else.
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTimer;

namespace vantrel {

class DeviceWindow;
namespace modbus { class CalibrationBlock; }

class CalibrationPage final : public QWidget {
  Q_OBJECT
 public:
  CalibrationPage(DeviceWindow& window, modbus::CalibrationBlock& block);

  // Shows what the block served since the last look (flags cleared, replies, log lines).
  void refresh();
  QCheckBox* requestBox(int index) const { return boxes_[static_cast<std::size_t>(index)]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void takeFields();

  modbus::CalibrationBlock& block_;
  std::array<QCheckBox*, 8> boxes_{};
  QLineEdit* serialFirst_ = nullptr;
  QLineEdit* serialSecond_ = nullptr;
  QLineEdit* pointNumber_ = nullptr;
  QLineEdit* pointValue_ = nullptr;
  QLabel* pointSetpoint_ = nullptr;
  QLabel* serialNumber_ = nullptr;
  QLabel* wait_ = nullptr;
  QListWidget* log_ = nullptr;
  QTableWidget* coefficients_ = nullptr;
  QTimer* timer_ = nullptr;
};

// Gives a calibration block's window its "Cal" page when calibration-service mode is on; any
// other window is left as it is.
void adoptCalibrationPage(DeviceWindow* window);
// Gives the calibration blocks that every device selector creates their "Cal" page.
void registerCalibrationPage();

}  // namespace vantrel
