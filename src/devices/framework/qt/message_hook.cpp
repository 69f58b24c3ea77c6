/*
 * Routes device-window message boxes through one replaceable static function whose default shows
 * the matching QMessageBox, titled with the application name.
 */
#include "devices/framework/qt/message_hook.h"

#include <QApplication>
#include <QMessageBox>

namespace vantrel {

MessageFunction& deviceMessageFunction() {
  static MessageFunction fn = [](QWidget* parent, BoxKind kind, const QString& title, const QString& text) {
    switch (kind) {
      case BoxKind::Information: QMessageBox::information(parent, title, text); return true;
      case BoxKind::Warning: QMessageBox::warning(parent, title, text); return true;
      case BoxKind::Confirmation:
        // Only Yes confirms; No or closing the box gives false.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    // Reached only for a value outside the enum.
    return false;
  };
  return fn;
}

bool showDeviceMessage(QWidget* parent, BoxKind kind, const QString& text) {
  return deviceMessageFunction()(parent, kind, QApplication::applicationName(), text);
}

}  // namespace vantrel
