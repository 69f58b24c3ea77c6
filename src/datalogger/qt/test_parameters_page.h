#pragma once
// The "Test Parameters" page: the test points and their set-points, the stability and recording
// counts, the tolerances, parking, the logging interval and the capture option. It holds the
// controls only; the datalogger reads them when a test starts and at every scan.
#include <QStringList>
#include <QWidget>

#include "datalogger/datalogger.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTableWidget;

namespace vantrel {

class TestParametersPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinPoints = 2;
  static constexpr int kMaxPoints = 30;
  static constexpr int kMinCount = 2;
  static constexpr int kMaxCount = 20;

  explicit TestParametersPage(QWidget* parent = nullptr);

  // Values outside a control's range are held at its minimum or maximum.
  int testPointCount() const;
  void setTestPointCount(int count);
  // One text per test point (column 1 of rows 1 … count).
  QStringList setpointTexts() const;
  // Row r of the grid gets entry r - 1; rows without an entry keep their text.
  void setSetpointTexts(const QStringList& texts);
  void setSetpointText(int point, const QString& text);  // point 1 … 30
  bool setManually() const;
  void setSetManually(bool on);
  int readingsAfterStability() const;
  void setReadingsAfterStability(int count);
  int stabilityCount() const;
  void setStabilityCount(int count);
  QString spreadTolerance() const;
  void setSpreadTolerance(const QString& text);
  QString offsetLimit() const;
  void setOffsetLimit(const QString& text);
  QString parkingTemperature() const;
  void setParkingTemperature(const QString& text);
  bool parkWhenFinished() const;
  void setParkWhenFinished(bool on);
  int loggingIntervalItem() const;
  void setLoggingIntervalItem(int item);
  bool captureAtStability() const;
  void setCaptureAtStability(bool on);

  // Controls, for the window's tips and for tests.
  QSlider* pointsSlider() const { return points_; }
  QTableWidget* setpointGrid() const { return grid_; }
  QCheckBox* manualBox() const { return manual_; }
  QSpinBox* recordSpin() const { return record_; }
  QSpinBox* stabilitySpin() const { return stability_; }
  QLineEdit* spreadField() const { return spread_; }
  QLineEdit* offsetField() const { return offset_; }
  QLineEdit* parkingField() const { return parking_; }
  QCheckBox* parkBox() const { return park_; }
  QComboBox* intervalList() const { return interval_; }
  QCheckBox* captureBox() const { return capture_; }

  // Everything on the page at once; showing sets every control without emitting settingsEdited.
  TestSettings settings() const;
  void showSettings(const TestSettings& settings);

  // Texts of the logging-interval list, item 0 … 15.
  static QStringList intervalTexts();
  // Re-reads the table captions shown by the page (after a translation is loaded).
  void retranslate();

 signals:
  // Any control changed by the user.
  void settingsEdited();

 private:
  void showPointCount(int count);
  bool showing_ = false;

  QSlider* points_ = nullptr;
  QLabel* pointsValue_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QCheckBox* manual_ = nullptr;
  QSpinBox* record_ = nullptr;
  QSpinBox* stability_ = nullptr;
  QLineEdit* spread_ = nullptr;
  QLineEdit* offset_ = nullptr;
  QLineEdit* parking_ = nullptr;
  QCheckBox* park_ = nullptr;
  QComboBox* interval_ = nullptr;
  QCheckBox* capture_ = nullptr;
};

}  // namespace vantrel
