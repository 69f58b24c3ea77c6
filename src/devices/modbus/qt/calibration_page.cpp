/*
 * Builds the "Cal" page around one CalibrationBlock held by reference: a grid of eight request
 * check boxes, edit fields for a new serial number and an adjustment point, an adjustment log list
 * and a coefficient table. Ticking or unticking a box first copies the edit fields into the block,
 * then sets the matching request flag through a member pointer. While the page is visible, a timer
 * calls refresh, which mirrors the block's flags back into the boxes, appends new log lines and
 * rewrites the table cells; hiding the page stops the timer. adoptCalibrationPage and
 * registerCalibrationPage attach the page to device windows.
 */
#include "devices/modbus/qt/calibration_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/modbus/calibration_block.h"

namespace vantrel {

namespace {

constexpr int kRefreshMs = 500;

// Ties a box caption to the BlockRequests flag it sets; an indicatorOnly box is disabled when the
// block has no indicator.
struct RequestBox {
  const char* caption;
  bool modbus::BlockRequests::*flag;
  bool indicatorOnly;
};

// The order is the index into boxes_ and the grid position, so requestBox(index) and refresh both
// depend on it.
constexpr std::array<RequestBox, 8> kRequestBoxes{{
    {"Controller", &modbus::BlockRequests::controller, false},
    {"Indicator", &modbus::BlockRequests::indicator, true},
    {"WriteC", &modbus::BlockRequests::writeC, false},
    {"WriteI", &modbus::BlockRequests::writeI, true},
    {"UserCal", &modbus::BlockRequests::userCal, false},
    {"Send533=1", &modbus::BlockRequests::send533, false},
    {"CalCoeffs C", &modbus::BlockRequests::calCoeffsC, false},
    {"CalCoeffs I", &modbus::BlockRequests::calCoeffsI, true},
}};

// Block strings are byte strings read as Latin-1; text outside Latin-1 does not survive the round
// trip through toLatin1.
QString latin1(const std::string& text) { return QString::fromLatin1(text.c_str()); }
std::string latin1(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

CalibrationPage::CalibrationPage(DeviceWindow& window, modbus::CalibrationBlock& block)
    : QWidget(&window), block_(block) {
  setObjectName(QStringLiteral("CalibrationPage"));
  auto* layout = new QVBoxLayout(this);

  auto* requests = new QGroupBox(QStringLiteral("Requests"), this);
  auto* grid = new QGridLayout(requests);
  for (std::size_t i = 0; i < kRequestBoxes.size(); ++i) {
    const RequestBox& r = kRequestBoxes[i];
    auto* box = new QCheckBox(QString::fromLatin1(r.caption), requests);
    box->setObjectName(QString::fromLatin1(r.caption));
    // The M-Block has no indicator: its boxes would ask for something nobody serves.
    box->setEnabled(!r.indicatorOnly || block_.hasIndicator());
    // The fields are read when a request is ticked, so the block serves what was typed then.
    connect(box, &QCheckBox::toggled, this, [this, flag = r.flag](bool on) {
      takeFields();
      block_.requests.*flag = on;
    });
    // Eight boxes fill two rows of four: index 5 ("Send533=1") lands at row 1, column 1.
    grid->addWidget(box, static_cast<int>(i / 4), static_cast<int>(i % 4));
    boxes_[i] = box;
  }
  layout->addWidget(requests);

  auto* fields = new QFormLayout();
  auto* serialRow = new QHBoxLayout();
  serialFirst_ = new QLineEdit(this);
  serialSecond_ = new QLineEdit(this);
  for (QLineEdit* e : {serialFirst_, serialSecond_}) {
    e->setMaxLength(8);
    serialRow->addWidget(e);
  }
  fields->addRow(QStringLiteral("New serial number"), serialRow);
  serialNumber_ = new QLabel(this);
  serialNumber_->setObjectName(QStringLiteral("SerialNumber"));
  fields->addRow(QStringLiteral("Serial number"), serialNumber_);
  pointNumber_ = new QLineEdit(this);
  pointNumber_->setMaxLength(1);
  fields->addRow(QStringLiteral("Point n"), pointNumber_);
  pointValue_ = new QLineEdit(this);
  fields->addRow(QStringLiteral("PV"), pointValue_);
  pointSetpoint_ = new QLabel(this);
  fields->addRow(QStringLiteral("Set-point"), pointSetpoint_);
  layout->addLayout(fields);

  log_ = new QListWidget(this);
  log_->setObjectName(QStringLiteral("AdjustmentLog"));
  layout->addWidget(log_, 1);

  wait_ = new QLabel(QStringLiteral("Wait......"), this);
  wait_->setObjectName(QStringLiteral("WaitLabel"));
  layout->addWidget(wait_);
  // Row 0 holds the headings and refresh puts coefficient table entry i in row i + 1.
  coefficients_ = new QTableWidget(16, 4, this);
  coefficients_->setObjectName(QStringLiteral("Coefficients"));
  coefficients_->horizontalHeader()->setVisible(false);
  coefficients_->verticalHeader()->setVisible(false);
  coefficients_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(coefficients_, 2);

  // The block serves its requests inside its own cycle; the page looks while it is seen.
  timer_ = new QTimer(this);
  timer_->setInterval(kRefreshMs);
  connect(timer_, &QTimer::timeout, this, &CalibrationPage::refresh);
  // Fills the page once so it is not empty before it is first shown.
  refresh();
}

// Runs on every toggle, unticking included, so the block always holds the field text as it stood
// at the last click.
void CalibrationPage::takeFields() {
  block_.newSerialFirst = latin1(serialFirst_->text());
  block_.newSerialSecond = latin1(serialSecond_->text());
  block_.pointNumber = latin1(pointNumber_->text());
  block_.pointValue = latin1(pointValue_->text());
}

void CalibrationPage::refresh() {
  for (std::size_t i = 0; i < kRequestBoxes.size(); ++i) {
    QCheckBox* box = boxes_[i];
    // Reads the flag through the member pointer, so a flag the block has cleared unticks its box
    // here.
    const bool on = block_.requests.*(kRequestBoxes[i].flag);
    if (box->isChecked() != on) {
      const QSignalBlocker quiet(box);  // a served flag clears its box without asking again
      box->setChecked(on);
    }
  }
  serialNumber_->setText(latin1(block_.serialNumber));
  pointSetpoint_->setText(latin1(block_.pointSetpoint));
  // Adds only lines beyond those already listed: with 3 items shown and 5 in the block, entries 3
  // and 4 are added.
  while (log_->count() < static_cast<int>(block_.adjustmentLog.size()))
    log_->addItem(latin1(block_.adjustmentLog[static_cast<std::size_t>(log_->count())]));
  // The "Wait......" label stays until the block reports its coefficients shown.
  wait_->setVisible(!block_.coefficientsShown);
  const auto& table = modbus::coefficientTable();
  const QStringList heads{QStringLiteral("Name"), QStringLiteral("Parameter"), QStringLiteral("Controller"),
                          QStringLiteral("Indicator")};
  auto put = [this](int row, int column, const QString& text) {
    QTableWidgetItem* item = coefficients_->item(row, column);
    if (!item) coefficients_->setItem(row, column, item = new QTableWidgetItem);
    // Only a changed text is set, so unchanged cells are not rewritten on every refresh.
    if (item->text() != text) item->setText(text);
  };
  for (int c = 0; c < 4; ++c) put(0, c, heads[c]);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    put(row, 0, QString::fromLatin1(table[i].name));
    put(row, 1, QString::number(table[i].parameter));
    // Column 0 of a coefficient entry goes under "Controller", column 1 under "Indicator".
    put(row, 2, latin1(block_.coefficients[i][0]));
    put(row, 3, latin1(block_.coefficients[i][1]));
  }
}

// Refreshes at once, then every kRefreshMs while the page stays visible.
void CalibrationPage::showEvent(QShowEvent* event) {
  refresh();
  timer_->start();
  QWidget::showEvent(event);
}

void CalibrationPage::hideEvent(QHideEvent* event) {
  timer_->stop();
  QWidget::hideEvent(event);
}

// No page is added for a null window, outside calibration-service mode, or when the window's
// instrument is not a CalibrationBlock.
void adoptCalibrationPage(DeviceWindow* window) {
  if (!window || !appState().CalibrationServiceMode) return;
  auto* block = dynamic_cast<modbus::CalibrationBlock*>(&window->engine().instrument());
  if (!block) return;
  window->addPage(new CalibrationPage(*window, *block), QStringLiteral("Cal"), QStringLiteral("CalButton"));
}

// Registers a selector window extension named "Cal" whose adopt hook passes each window to
// adoptCalibrationPage.
void registerCalibrationPage() {
  struct CalPages final : SelectorWindowExtension {
    void adopt(DeviceWindow* window) override { adoptCalibrationPage(window); }
  };
  registerSelectorWindowExtension("Cal", [](const DeviceSelectorServices&) { return std::make_unique<CalPages>(); });
}

}  // namespace vantrel
