/*
 * One modal dialog, shared by all device windows, picks a channel's units. run fills the labels
 * from the window and row and preselects the entry matching the row's units. It then waits for the
 * user, finds the window again by caption and hands the choice to apply, which passes it to the
 * engine's chooseUnits.
 */
#include "devices/framework/qt/select_units_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "devices/framework/qt/device_window.h"

namespace vantrel {

SelectUnitsDialog& SelectUnitsDialog::instance() {
  static SelectUnitsDialog* dialog = new SelectUnitsDialog;  // lives until the program ends
  return *dialog;
}

SelectUnitsDialog::SelectUnitsDialog() {
  setObjectName("TSelectUnitsWindow");
  setWindowTitle("Select Channel Units");
  auto* layout = new QVBoxLayout(this);
  windowLabel_ = new QLabel(this);
  channelLabel_ = new QLabel(this);
  list_ = new QComboBox(this);  // not editable: typed input is refused
  list_->addItems({"Celsius", "Fahrenheit", "Kelvin", "Probe Output"});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(windowLabel_);
  layout->addWidget(channelLabel_);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

int SelectUnitsDialog::entryForUnits(const QString& units) {
  int entry = 0;
  // Each later test overrides an earlier one: "CF" gives 1, "K" gives 2, and a text with none of
  // the letters gives 0.
  if (units.contains('C')) entry = 0;
  if (units.contains('F')) entry = 1;
  if (units.contains('K')) entry = 2;
  if (units.contains('P')) entry = 3;
  return entry;
}

void SelectUnitsDialog::run(DeviceWindow* window, int row) {
  const auto& rows = window->engine().rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  windowLabel_->setText(window->caption());
  channelLabel_->setText(QString::fromLatin1(rows[row].name.c_str()));
  list_->setCurrentIndex(entryForUnits(QString::fromLatin1(rows[row].units.c_str())));
  // Kept so that, after exec, the window is reached only through this copy and never through a
  // pointer that may be gone.
  const QString caption = window->caption();
  const int result = exec();
  // The window may have closed while the box was open: find it again by its exact caption, so a
  // choice made for COM1 never reaches COM10.
  DeviceWindow* target = DeviceWindow::findByCaption(caption);
  if (!target) return;
  // Cancel, or any close other than OK, is passed on as -1.
  apply(target, row, result == QDialog::Accepted ? list_->currentIndex() : -1);
}

void SelectUnitsDialog::apply(DeviceWindow* window, int row, int index) {
  // Cancel reaches the engine only when its info asks for the units handler on cancel; otherwise
  // nothing changes.
  if (index < 0 && !window->engine().info().unitsHandlerOnCancel) return;
  window->engine().chooseUnits(row, index);
}

}  // namespace vantrel
