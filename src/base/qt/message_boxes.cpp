/*
 * Supplies the program's real message boxes. A file-local ModalMessageBoxes answers the blocking
 * calls with QMessageBox. notify() shows a non-modal box that deletes itself. messageBoxes()
 * returns the object that setMessageBoxes installed, or the modal one.
 */
#include "base/qt/message_boxes.h"

#include <QMessageBox>

namespace vantrel {
namespace {

class ModalMessageBoxes : public MessageBoxes {
 public:
  void information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
  }
  void warning(QWidget* parent, const QString& text) override {
    QMessageBox::warning(parent, QStringLiteral("Warning"), text, QMessageBox::Ok);
  }
  bool confirm(QWidget* parent, const QString& text) override {
    // No is the default button, so pressing Enter declines.
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
  bool confirmOkCancel(QWidget* parent, const QString& text) override {
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
  }
};

}  // namespace

void MessageBoxes::notify(QWidget* parent, const QString& text, bool warning) {
  // The same text still open is brought forward instead of being stacked again.
  const QString name = QStringLiteral("NonModalMessageBox");
  // Open boxes are looked up among the parent's direct children by object name; without a parent,
  // every call shows a new box.
  if (parent)
    for (QMessageBox* open : parent->findChildren<QMessageBox*>(name, Qt::FindDirectChildrenOnly))
      if (open->isVisible() && open->text() == text) {
        open->raise();
        return;
      }
  auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                              warning ? QStringLiteral("Warning") : QStringLiteral("Information"), text,
                              QMessageBox::Ok, parent);
  box->setObjectName(name);
  // The box frees itself when closed, since notify keeps no pointer to it.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

namespace {

MessageBoxes*& current() {
  static MessageBoxes* boxes = nullptr;
  return boxes;
}

}  // namespace

MessageBoxes& messageBoxes() {
  static ModalMessageBoxes modal;
  // A null installed pointer falls back to the static modal boxes.
  return current() ? *current() : modal;
}

void setMessageBoxes(MessageBoxes* boxes) { current() = boxes; }

}  // namespace vantrel
