#pragma once
// The "Password" dialog the Translator command shows before the translator editor opens.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vantrel {

class TPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TPasswordDialog(QWidget* parent = nullptr);

  QLineEdit* passwordField() const { return field_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

  // "OK" or the Enter key released in the field: a right password sets the accepted flag and
  // closes the dialog; a wrong one shows message 33, empties the field and keeps the focus there.
  void submit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* field_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vantrel
