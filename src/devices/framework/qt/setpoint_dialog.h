#pragma once
// "Change setpoint value": a new set-point for the set-point provider that opened it.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantrel {

class DeviceWindow;

// The "Setpoint" field and "Send" button of a set-point provider's window: a view of the engine's
// set-point field (kept in step when the dialog or the datalogger writes it) whose "Send" runs
// the engine's send operation and shows a refusal as information.
class SetpointControls final : public QWidget {
  Q_OBJECT
 public:
  // A child of the window; the window's engine, which calls back on changes, goes first.
  explicit SetpointControls(DeviceWindow* window);
  QLineEdit* field() const { return field_; }
  QPushButton* sendButton() const { return send_; }
  // The "Send" button.
  void pressSend();

 private:
  DeviceWindow* window_;
  QLineEdit* field_;
  QPushButton* send_;
};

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
