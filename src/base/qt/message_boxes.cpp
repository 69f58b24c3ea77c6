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
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
  bool confirmOkCancel(QWidget* parent, const QString& text) override {
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
  }
};

MessageBoxes*& current() {
  static MessageBoxes* boxes = nullptr;
  return boxes;
}

}  // namespace

MessageBoxes& messageBoxes() {
  static ModalMessageBoxes modal;
  return current() ? *current() : modal;
}

void setMessageBoxes(MessageBoxes* boxes) { current() = boxes; }

}  // namespace vantrel
