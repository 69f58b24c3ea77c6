#pragma once
// "Change setpoint value": a new set-point for the set-point provider that opened it.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace vantrel {

class DeviceWindow;

class SetpointDialog final : public QDialog {
  Q_OBJECT
 public:
  static SetpointDialog& instance();
  void run(DeviceWindow* window, const QString& value);
  // Applies an OK with `text`: writes it into that window's set-point field and runs its "Send"
  // (DeviceEngine::sendSetpoint), shows the refusal if any (message 38 for a text that is not a
  // number), and tells the datalogger. Returns false when the text was refused.
  static bool apply(DeviceWindow* window, const QString& text);
  // Called with the window and the new value once a set-point was sent; the datalogger takes it
  // as its current set-point only when that window is its set-point provider.
  static std::function<void(DeviceWindow*, double)>& setpointChanged();

  QLineEdit* field() const { return field_; }

 private:
  SetpointDialog();
  QLabel* label_;
  QLineEdit* field_;
};

}  // namespace vantrel
