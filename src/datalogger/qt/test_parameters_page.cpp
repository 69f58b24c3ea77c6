/*
 * Builds the page that edits the test parameters and maps it to and from a TestSettings. The left
 * group holds a slider for the number of test points, the manual tick and a two-column grid. Row 0
 * of the grid is a heading, and row r holds the label and set-point text of point r. The right
 * column, inside a scroll area, holds the two reading counts, three text fields, the park tick,
 * the logging-interval list and the capture tick. settings() reads every widget into a
 * TestSettings. showSettings writes one back with showing_ raised, so settingsEdited is emitted
 * only for changes made by the user or through the setters. The remaining getters and setters read
 * or write a single widget directly.
 */
#include "datalogger/qt/test_parameters_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/qt/translatable_windows.h"
#include "datalogger/qt/latin1_text.h"

namespace vantrel {
namespace {

using datalogger_qt::captionText;
using datalogger_qt::messageText;

// Values shown before any settings arrive. The interval preset is an index into intervalTexts(),
// not a time.
constexpr int kPresetPoints = 4;
constexpr int kPresetRecord = 3;
constexpr int kPresetStability = 10;
constexpr int kPresetInterval = 3;  // "1 minute"

QGroupBox* group(QWidget* parent, const char* name, const QString& title) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QSpinBox* countSpin(QWidget* parent, const char* name, int preset) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // QSpinBox clamps the preset into kMinCount..kMaxCount, so an out-of-range preset shows as the
  // nearest bound.
  spin->setRange(TestParametersPage::kMinCount, TestParametersPage::kMaxCount);
  spin->setValue(preset);
  return spin;
}

QLineEdit* field(QWidget* parent, const char* name, const QString& preset) {
  auto* edit = new QLineEdit(preset, parent);
  edit->setObjectName(QString::fromLatin1(name));
  // The width is capped at 90 pixels so the short number fields do not stretch across the column.
  edit->setMaximumWidth(90);
  return edit;
}

// "±" and a field on one line.
QWidget* plusMinus(QWidget* parent, QLineEdit* edit) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QString::fromUtf8("\u00b1"), row));
  layout->addWidget(edit);
  layout->addStretch();
  return row;
}

}  // namespace

// Keeps the order of LoggingIntervalTexts(), because the combo index is the value stored as
// loggingInterval in the settings.
QStringList TestParametersPage::intervalTexts() {
  QStringList texts;
  for (const std::string& text : LoggingIntervalTexts()) texts.append(datalogger_qt::latin1(text));
  return texts;
}

TestParametersPage::TestParametersPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TestParametersPage"));
  auto* layout = new QHBoxLayout(this);

  // Left: the number of points, the manual option and the set-point grid.
  auto* pointsGroup = group(this, "NumberOfTestPointsGroup", QStringLiteral("Number of Test Points"));
  auto* pointsLayout = new QVBoxLayout(pointsGroup);
  auto* sliderRow = new QHBoxLayout;
  points_ = new QSlider(Qt::Horizontal, pointsGroup);
  points_->setObjectName(QStringLiteral("TestPointsSlider"));
  // A page step of 1 makes a click beside the handle move the count by a single point.
  points_->setRange(kMinPoints, kMaxPoints);
  points_->setPageStep(1);
  pointsValue_ = label(pointsGroup, "TestPointsValue", QString());
  pointsValue_->setMinimumWidth(24);
  sliderRow->addWidget(points_);
  sliderRow->addWidget(pointsValue_);
  pointsLayout->addLayout(sliderRow);
  manual_ = new QCheckBox(captionText(66), pointsGroup);
  manual_->setObjectName(QStringLiteral("SetTemperatureManually"));
  pointsLayout->addWidget(manual_);

  // kMaxPoints + 1 rows: row 0 carries the heading and rows 1..kMaxPoints map to points
  // 1..kMaxPoints. Column 0 holds the row labels and column 1 the set-points.
  grid_ = new QTableWidget(kMaxPoints + 1, 2, pointsGroup);
  grid_->setObjectName(QStringLiteral("TestPointGrid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r <= kMaxPoints; ++r) {
    for (int c = 0; c < 2; ++c) {
      auto* item = new QTableWidgetItem;
      // Only the set-point cells of the data rows take typing.
      if (r == 0 || c == 0) item->setFlags(Qt::ItemIsEnabled);
      grid_->setItem(r, c, item);
    }
  }
  pointsLayout->addWidget(grid_, 1);
  layout->addWidget(pointsGroup, 1);

  // Right: stability, recording, tolerances, parking, interval and capture.
  auto* right = new QVBoxLayout;
  auto* recordGroup = group(this, "ReadingsPerSetpointGroup", QStringLiteral("Readings Per Setpoint AFTER Stability"));
  auto* recordLayout = new QHBoxLayout(recordGroup);
  record_ = countSpin(recordGroup, "RecordReadings", kPresetRecord);
  recordLayout->addWidget(label(recordGroup, "RecordLabel", QStringLiteral("Record")));
  recordLayout->addWidget(record_);
  recordLayout->addWidget(label(recordGroup, "ReadingsAfterStabilityLabel", QStringLiteral("readings after stability")));
  recordLayout->addStretch();
  right->addWidget(recordGroup);

  auto* stabilityGroup =
      group(this, "StabilityGroup", QStringLiteral("Stability of Reference Temperature"));
  auto* stabilityLayout = new QHBoxLayout(stabilityGroup);
  stability_ = countSpin(stabilityGroup, "StabilityReadings", kPresetStability);
  stabilityLayout->addWidget(label(stabilityGroup, "UseLastLabel", QStringLiteral("Use last")));
  stabilityLayout->addWidget(stability_);
  stabilityLayout->addWidget(
      label(stabilityGroup, "ReadingsForStabilityLabel", QStringLiteral("readings for stability check")));
  stabilityLayout->addStretch();
  right->addWidget(stabilityGroup);

  auto* limits = new QGridLayout;
  spread_ = field(this, "SpreadTolerance", QStringLiteral("0.5"));
  offset_ = field(this, "OffsetLimit", QStringLiteral("0.5"));
  parking_ = field(this, "ParkingTemperature", QStringLiteral("25.0"));
  limits->addWidget(label(this, "SpreadToleranceLabel", QStringLiteral("Spread Tolerance")), 0, 0);
  limits->addWidget(plusMinus(this, spread_), 0, 1);
  limits->addWidget(label(this, "OffsetLimitLabel", QStringLiteral("Offset Limit")), 1, 0);
  limits->addWidget(plusMinus(this, offset_), 1, 1);
  limits->addWidget(label(this, "ParkingLabel", QString::fromUtf8("Setpoint Parking Temperature \u00b0C")), 2, 0);
  limits->addWidget(parking_, 2, 1);
  right->addLayout(limits);
  park_ = new QCheckBox(QStringLiteral("Park when test is finished"), this);
  park_->setObjectName(QStringLiteral("ParkWhenFinished"));
  right->addWidget(park_);

  auto* intervalGroup = group(this, "LoggingIntervalGroup", QStringLiteral("Logging Interval"));
  auto* intervalLayout = new QHBoxLayout(intervalGroup);
  interval_ = new QComboBox(intervalGroup);
  interval_->setObjectName(QStringLiteral("LoggingInterval"));
  interval_->setEditable(false);  // typing into the list is ignored
  interval_->addItems(intervalTexts());
  interval_->setCurrentIndex(kPresetInterval);
  intervalLayout->addWidget(interval_);
  intervalLayout->addStretch();
  right->addWidget(intervalGroup);

  capture_ = new QCheckBox(messageText(MessageId::CaptureAtStabilityQuestion), this);
  capture_->setObjectName(QStringLiteral("CaptureAtStability"));
  right->addWidget(capture_);
  right->addStretch();
  // On a small screen the right column scrolls: its fields keep the height they need.
  auto* rightPanel = new QWidget;
  rightPanel->setObjectName(QStringLiteral("TestSettingsPanel"));
  rightPanel->setLayout(right);
  auto* rightScroll = new QScrollArea(this);
  rightScroll->setObjectName(QStringLiteral("TestSettingsScroll"));
  rightScroll->setWidgetResizable(true);
  rightScroll->setFrameShape(QFrame::NoFrame);
  rightScroll->setWidget(rightPanel);
  layout->addWidget(rightScroll, 1);

  for (QGroupBox* box : findChildren<QGroupBox*>()) setComponentClassName(box, QStringLiteral("TGroupBox"));

  // Connected before the preset is applied, so moving the slider to kPresetPoints already hides
  // the surplus rows.
  connect(points_, &QSlider::valueChanged, this, &TestParametersPage::showPointCount);

  points_->setValue(kPresetPoints);
  // setValue emits nothing when the slider already holds that value, so the rows and the count
  // label are also updated directly.
  showPointCount(kPresetPoints);
  // Fills the grid's heading and row labels, which the loop above left empty.
  retranslate();

  // Connected only after all presets are in place, so building the page emits no settingsEdited.
  const auto edited = [this] {
    // showing_ is raised only inside showSettings, so loading settings is not reported as an edit.
    if (!showing_) emit settingsEdited();
  };
  connect(points_, &QSlider::valueChanged, this, edited);
  connect(grid_, &QTableWidget::itemChanged, this, edited);
  connect(manual_, &QCheckBox::toggled, this, edited);
  connect(record_, qOverload<int>(&QSpinBox::valueChanged), this, edited);
  connect(stability_, qOverload<int>(&QSpinBox::valueChanged), this, edited);
  for (QLineEdit* edit : {spread_, offset_, parking_}) connect(edit, &QLineEdit::textChanged, this, edited);
  connect(park_, &QCheckBox::toggled, this, edited);
  connect(interval_, qOverload<int>(&QComboBox::currentIndexChanged), this, edited);
  connect(capture_, &QCheckBox::toggled, this, edited);
}

TestSettings TestParametersPage::settings() const {
  using datalogger_qt::bytes;
  TestSettings s;
  s.numberOfTestPoints = testPointCount();
  // The list always has TestSettings::kMaxTestPoints entries, and the texts of hidden rows are
  // kept too. Settings saved with 3 points therefore still carry texts typed into rows 4 and
  // beyond.
  s.setpoints.assign(TestSettings::kMaxTestPoints, std::string());
  // Grid row r goes to index r − 1, so point 1's text lands in setpoints[0].
  for (int r = 1; r <= kMaxPoints; ++r) s.setpoints[r - 1] = bytes(grid_->item(r, 1)->text());
  s.setTemperatureManually = setManually();
  s.readingsAfterStability = readingsAfterStability();
  s.stabilityCount = stabilityCount();
  s.spreadTolerance = bytes(spreadTolerance());
  s.offsetLimit = bytes(offsetLimit());
  s.parkingTemperature = bytes(parkingTemperature());
  s.parkWhenFinished = parkWhenFinished();
  s.loggingInterval = loggingIntervalItem();
  s.captureAtStability = captureAtStability();
  return s;
}

void TestParametersPage::showSettings(const TestSettings& s) {
  using datalogger_qt::latin1;
  showing_ = true;
  // Moving the slider also triggers showPointCount through the connection, which hides the rows
  // beyond the new count.
  setTestPointCount(s.numberOfTestPoints);
  QStringList texts;
  for (const std::string& text : s.setpoints) texts.append(latin1(text));
  for (int r = 1; r <= kMaxPoints; ++r) {
    // Rows with no matching entry are emptied. For example, settings holding 2 texts leave rows 3
    // to kMaxPoints blank.
    const QString text = r <= texts.size() ? texts[r - 1] : QString();
    // Unchanged cells are not set again, so no itemChanged is raised for them.
    if (grid_->item(r, 1)->text() != text) grid_->item(r, 1)->setText(text);
  }
  setSetManually(s.setTemperatureManually);
  setReadingsAfterStability(s.readingsAfterStability);
  setStabilityCount(s.stabilityCount);
  const auto setText = [](QLineEdit* edit, const std::string& text) {
    if (edit->text() != latin1(text)) edit->setText(latin1(text));
  };
  setText(spread_, s.spreadTolerance);
  setText(offset_, s.offsetLimit);
  setText(parking_, s.parkingTemperature);
  setParkWhenFinished(s.parkWhenFinished);
  setLoggingIntervalItem(s.loggingInterval);
  setCaptureAtStability(s.captureAtStability);
  // Lowered only after every widget is set, so none of the setters above reports an edit.
  showing_ = false;
}

void TestParametersPage::retranslate() {
  // The set-point column heading gets caption 39. Each data row gets caption 38, a space and its
  // number, so row 2 reads caption 38 followed by " 2".
  grid_->item(0, 1)->setText(captionText(39));
  for (int r = 1; r <= kMaxPoints; ++r) grid_->item(r, 0)->setText(captionText(38) + " " + QString::number(r));
}

void TestParametersPage::showPointCount(int count) {
  pointsValue_->setText(QString::number(count));
  // Rows beyond the count are hidden, not cleared, so that texts come back when it grows again.
  for (int r = 1; r <= kMaxPoints; ++r) grid_->setRowHidden(r, r > count);
}

int TestParametersPage::testPointCount() const { return points_->value(); }
// QSlider clamps the count into kMinPoints..kMaxPoints, and the grid rows follow through the
// connected showPointCount.
void TestParametersPage::setTestPointCount(int count) { points_->setValue(count); }

QStringList TestParametersPage::setpointTexts() const {
  QStringList texts;
  // Returns only the visible rows; texts kept in hidden rows beyond the count are left out.
  for (int r = 1; r <= testPointCount(); ++r) texts.append(grid_->item(r, 1)->text());
  return texts;
}

void TestParametersPage::setSetpointTexts(const QStringList& texts) {
  // Stops at the shorter of the list and the grid. Rows beyond the list keep their texts, whereas
  // showSettings empties them.
  for (int r = 1; r <= kMaxPoints && r <= texts.size(); ++r) grid_->item(r, 1)->setText(texts[r - 1]);
}

void TestParametersPage::setSetpointText(int point, const QString& text) {
  // A point outside 1..kMaxPoints is ignored.
  if (point >= 1 && point <= kMaxPoints) grid_->item(point, 1)->setText(text);
}

bool TestParametersPage::setManually() const { return manual_->isChecked(); }
void TestParametersPage::setSetManually(bool on) { manual_->setChecked(on); }
int TestParametersPage::readingsAfterStability() const { return record_->value(); }
void TestParametersPage::setReadingsAfterStability(int count) { record_->setValue(count); }
int TestParametersPage::stabilityCount() const { return stability_->value(); }
void TestParametersPage::setStabilityCount(int count) { stability_->setValue(count); }
QString TestParametersPage::spreadTolerance() const { return spread_->text(); }
void TestParametersPage::setSpreadTolerance(const QString& text) { spread_->setText(text); }
QString TestParametersPage::offsetLimit() const { return offset_->text(); }
void TestParametersPage::setOffsetLimit(const QString& text) { offset_->setText(text); }
QString TestParametersPage::parkingTemperature() const { return parking_->text(); }
void TestParametersPage::setParkingTemperature(const QString& text) { parking_->setText(text); }
bool TestParametersPage::parkWhenFinished() const { return park_->isChecked(); }
void TestParametersPage::setParkWhenFinished(bool on) { park_->setChecked(on); }
int TestParametersPage::loggingIntervalItem() const { return interval_->currentIndex(); }
void TestParametersPage::setLoggingIntervalItem(int item) {
  // An out-of-range item is pulled to the nearest entry. For example, −1 gives 0, and 12 with 9
  // entries gives 8.
  interval_->setCurrentIndex(std::clamp(item, 0, interval_->count() - 1));
}
bool TestParametersPage::captureAtStability() const { return capture_->isChecked(); }
void TestParametersPage::setCaptureAtStability(bool on) { capture_->setChecked(on); }

}  // namespace vantrel
