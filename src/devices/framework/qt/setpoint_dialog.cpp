#include "devices/framework/qt/setpoint_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/qt/message_boxes.h"
#include "app/text_tables.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/value_text.h"

namespace vantrel {

SetpointDialog& SetpointDialog::instance() {
  static SetpointDialog* dialog = new SetpointDialog;  // lives until the program ends
  return *dialog;
}

std::function<void(DeviceWindow*, double)>& SetpointDialog::setpointChanged() {
  static std::function<void(DeviceWindow*, double)> fn;
  return fn;
}

SetpointDialog::SetpointDialog() {
  setObjectName("TSetpointWindow");
  setWindowTitle("Change setpoint value");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Selected setpoint", this));
  label_ = new QLabel(this);
  field_ = new QLineEdit("25.0", this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(label_);
  layout->addWidget(field_);
  layout->addWidget(buttons);
}

void SetpointDialog::run(DeviceWindow* window, const QString& value) {
  const QString caption = window->caption();
  label_->setText(caption);
  field_->setText(value);
  while (exec() == QDialog::Accepted) {
    DeviceWindow* target = DeviceWindow::findByCaption(caption);
    if (!target || apply(target, field_->text())) return;
  }
}

bool SetpointDialog::apply(DeviceWindow* window, const QString& text) {
  DeviceEngine& engine = window->engine();
  if (!engine.info().setpointProvider) return false;
  // The same field and "Send" the window's own controls and the datalogger use.
  const std::string bytes = text.toLatin1().toStdString();
  engine.setSetpointField(bytes);
  const std::string refusal = engine.sendSetpoint();
  if (!refusal.empty()) {
    messageBoxes().information(window, QString::fromLatin1(refusal.data(), static_cast<qsizetype>(refusal.size())));
    return false;
  }
  const auto value = parseUserFloat(bytes);
  if (value && setpointChanged()) setpointChanged()(window, *value);
  return true;
}

}  // namespace vantrel
