#pragma once
class QDialog;
class QWidget;

namespace vantrel {

// The About box: captioned "Vantrel", version, date and module, and an OK button that closes it.
// The caller shows it modally and frees it.
QDialog* createAboutBox(QWidget* parent);

}  // namespace vantrel
