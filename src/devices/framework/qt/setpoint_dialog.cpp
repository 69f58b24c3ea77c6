/*
 * Offers two ways to change a set-point provider's set-point. SetpointControls in the window
 * mirrors the engine's set-point field and sends it on "Send", while the shared SetpointDialog
 * asks for a value modally. Both write the engine's field and then call sendSetpoint, showing any
 * non-empty returned text as information. The dialog also reports the parsed value through the
 * setpointChanged hook.
 */
#include "devices/framework/qt/setpoint_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

SetpointControls::SetpointControls(DeviceWindow* window) : QWidget(window), window_(window) {
  setObjectName("SetpointControls");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(latin1(PropertyCaption(32)), this));
  field_ = new QLineEdit(latin1(window->engine().setpointField()), this);
  field_->setObjectName("SetpointEdit");
  send_ = new QPushButton("Send", this);
  send_->setObjectName("SendButton");
  layout->addWidget(field_, 1);
  layout->addWidget(send_);
  connect(field_, &QLineEdit::textEdited, this,
          [this](const QString& text) { window_->engine().setSetpointField(text.toLatin1().toStdString()); });
  connect(send_, &QPushButton::clicked, this, &SetpointControls::pressSend);
  // setText does not emit textEdited, so updating the field here does not feed back into
  // setSetpointField. Comparing first leaves the cursor alone when the engine only echoes the
  // user's own edit.
  window->engine().setSetpointObserver([this] {
    const QString text = latin1(window_->engine().setpointField());
    if (field_->text() != text) field_->setText(text);
  });
}

void SetpointControls::pressSend() {
  DeviceEngine& engine = window_->engine();
  // Writes the shown text first, so the send uses exactly what the field holds.
  engine.setSetpointField(field_->text().toLatin1().toStdString());
  const std::string refusal = engine.sendSetpoint();
  if (!refusal.empty()) messageBoxes().information(window_, latin1(refusal));
}

SetpointDialog& SetpointDialog::instance() {
  static SetpointDialog* dialog = new SetpointDialog;  // lives until the program ends
  return *dialog;
}

std::function<void(DeviceWindow*, double)>& SetpointDialog::setpointChanged() {
  // Empty until assigned; apply checks it before calling.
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
  // A refused value shows the dialog again with the user's text kept. Cancel, a vanished window or
  // an accepted send ends the loop.
  while (exec() == QDialog::Accepted) {
    DeviceWindow* target = DeviceWindow::findByCaption(caption);
    if (!target || apply(target, field_->text())) return;
  }
}

bool SetpointDialog::apply(DeviceWindow* window, const QString& text) {
  DeviceEngine& engine = window->engine();
  // An engine that is not a set-point provider sends nothing and reports the text as not applied.
  if (!engine.info().setpointProvider) return false;
  // The same field and "Send" the window's own controls and the datalogger use.
  const std::string bytes = text.toLatin1().toStdString();
  engine.setSetpointField(bytes);
  const std::string refusal = engine.sendSetpoint();
  if (!refusal.empty()) {
    messageBoxes().information(window, QString::fromLatin1(refusal.data(), static_cast<qsizetype>(refusal.size())));
    return false;
  }
  // Only a value that parses as a number is reported, and only when a hook is assigned.
  const auto value = parseUserFloat(bytes);
  if (value && setpointChanged()) setpointChanged()(window, *value);
  return true;
}

}  // namespace vantrel
