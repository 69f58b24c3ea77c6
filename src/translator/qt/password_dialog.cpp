/*
 * Builds the modal password prompt and sends both the OK button and the Enter key to submit, which
 * checks the text with PasswordMatches. A right password sets the program-wide passwordAccepted
 * flag and closes the dialog with accept. A wrong one leaves the dialog open for another try. The
 * event filter on the field takes both the press and the release of Return and Enter, and only the
 * release submits.
 */
#include "translator/qt/password_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "base/text_tables.h"
#include "translator/qt/password_setting.h"

namespace vantrel {

TPasswordDialog::TPasswordDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PasswordDlg"));
  setWindowClassName(this, QStringLiteral("TPasswordDlg"));
  setWindowTitle(QStringLiteral("Password"));
  setModal(true);
  auto* label = new QLabel(QStringLiteral("Enter Password"), this);
  label->setObjectName(QStringLiteral("Label1"));
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("Password"));
  field_->setEchoMode(QLineEdit::Password);
  // The filter sits on the field, so eventFilter sees the Enter keys before the line edit or the
  // dialog handles them.
  field_->installEventFilter(this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  // Enter is handled on its release in the field; a default button would act on the press.
  ok_->setAutoDefault(false);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CancelBtn"));
  // Cancel too must not become the button that acts on an Enter press.
  cancel_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &TPasswordDialog::submit);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(field_);
  layout->addLayout(buttons);
}

void TPasswordDialog::submit() {
  if (PasswordMatches(field_->text())) {
    // The flag is set before accept, so it already holds when the dialog's result is seen.
    passwordAccepted() = true;
    accept();
    return;
  }
  messageBoxes().information(this, QString::fromLatin1(Message(MessageId::ReEnterPassword)));
  // After the message the field is emptied and focused, so the next attempt is typed from scratch.
  field_->clear();
  field_->setFocus();
}

bool TPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (event->type() == QEvent::KeyRelease) submit();
      return true;  // the press must not reach the dialog, which would close it
    }
  }
  // Every other event, and every key other than Return and Enter, takes the normal path.
  return QDialog::eventFilter(watched, event);
}

}  // namespace vantrel
