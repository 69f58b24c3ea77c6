#pragma once
// Windows whose control captions the static caption file ("interface-c.trn") may rename, and the
// window class names the file uses to tell windows apart ("TMainForm", "TDataloggerWindow", ...).
#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace vantrel {

// Gives a window the class name it has in translation files (the "vantrelClass" property, which
// device windows set too). A window without one is known by its toolkit class name without
// namespace: the nearest registered window's, else the top-level widget's.
void setWindowClassName(QWidget* window, const QString& className);
QString windowClassName(const QWidget* widget);

// Adds a window to the list visited by the static caption file, in registration order; a window
// leaves the list when it is destroyed. The main window registers itself and every child window.
void registerTranslatableWindow(QWidget* window);
QList<QWidget*> translatableWindows();
bool isTranslatableWindow(const QObject* object);
// The objects of `window` in creation order, depth first; windows nested in it (child windows of
// the main window, other registered windows) are visited on their own and are left out here.
QList<QObject*> windowComponents(QWidget* window);

// The control kinds the static caption file renames, by the class names the file uses:
// "TToolButton", "TButton", "TLabel", "TPanel", "TTabSheet", "TGroupBox", "TRadioButton",
// "TCheckBox" and "TMenuItem". A widget may claim a kind with setComponentClassName (a QLabel
// that serves as a captioned panel claims "TPanel"). Empty for objects of no translatable kind.
void setComponentClassName(QObject* object, const QString& className);
QString componentClassName(const QObject* object);

// The caption of a control of a translatable kind (button text, label text, group box title, tab
// text of a tab page, menu item text).
QString captionOf(const QObject* object);
void setCaptionOf(QObject* object, const QString& caption);

}  // namespace vantrel
