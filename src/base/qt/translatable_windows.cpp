/*
 * Keeps a process-wide list of windows whose control captions translation files may change, and
 * maps widgets to the class names those files use. A window's name comes from a dynamic property
 * set by setWindowClassName or else from its toolkit class. A control's kind comes from a claimed
 * property or else from its widget type, and captionOf and setCaptionOf read and write the text
 * that goes with that kind. windowComponents walks one window's object tree and stops at nested
 * registered windows and sub-windows, so each of those is visited only under its own name.
 */
#include "base/qt/translatable_windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace vantrel {
namespace {

// Shared with the device-window framework, which names its windows the same way.
constexpr const char* kWindowClassProperty = "vantrelClass";
constexpr const char* kComponentClassProperty = "vantrelComponentClass";

// Guarded pointers: a destroyed window's entry turns null instead of dangling, and
// translatableWindows drops such entries.
QList<QPointer<QWidget>>& registry() {
  static QList<QPointer<QWidget>> windows;
  return windows;
}

// The tab widget whose page `w` is, or nullptr.
QTabWidget* tabOwner(const QObject* o) {
  // Non-widgets such as actions can never be tab pages.
  const auto* w = qobject_cast<const QWidget*>(o);
  if (!w) return nullptr;
  // A tab widget keeps its pages in an inner stacked widget, so a page's parent is that stack and
  // the stack's parent is the tab widget.
  auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
  if (!stack) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  // indexOf confirms that the widget is a page of this tab widget and not some other child of its
  // stack.
  return tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0 ? tabs : nullptr;
}

void collectComponents(QObject* parent, QList<QObject*>& out, QSet<QObject*>& seen) {
  for (QObject* child : parent->children()) {
    // Skips the whole subtree because the continue comes before the recursion: a nested window's
    // controls are listed with that window.
    if (qobject_cast<QMdiSubWindow*>(child) || isTranslatableWindow(child)) continue;
    // Each object is listed once, before its own children, in the order children() returns them.
    if (!seen.contains(child)) {
      seen.insert(child);
      out.append(child);
    }
    collectComponents(child, out, seen);
  }
}

}  // namespace

QList<QObject*> windowComponents(QWidget* window) {
  QList<QObject*> out;
  QSet<QObject*> seen;
  collectComponents(window, out, seen);
  return out;
}

void setWindowClassName(QWidget* window, const QString& className) {
  window->setProperty(kWindowClassProperty, className);
}

QString windowClassName(const QWidget* widget) {
  // Without a stated name, the toolkit class of the window, less any namespace.
  const auto plainName = [](const QWidget* w) {
    const QString full = QString::fromLatin1(w->metaObject()->className());
    // lastIndexOf returns -1 when there is no colon, so mid(0) keeps the whole name;
    // "vantrel::DataloggerWindow" yields "DataloggerWindow".
    return full.mid(full.lastIndexOf(QLatin1Char(':')) + 1);
  };
  // Walks up through the parents. The nearest stated name wins, and a registered window without
  // one ends the walk with its toolkit name, so a control inside a child window takes that
  // window's name and not the main window's.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kWindowClassProperty);
    if (v.isValid()) return v.toString();
    if (isTranslatableWindow(w)) return plainName(w);
  }
  return widget ? plainName(widget->window()) : QString();
}

void registerTranslatableWindow(QWidget* window) {
  // Null and already registered windows are ignored, so a window appears in the list at most once.
  if (!window || isTranslatableWindow(window)) return;
  registry().append(window);
}

QList<QWidget*> translatableWindows() {
  QList<QWidget*> out;
  // Pruned here so that the returned list holds only live windows.
  registry().removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
  for (const auto& p : registry()) out.append(p.data());
  return out;
}

bool isTranslatableWindow(const QObject* object) {
  for (const auto& p : registry())
    if (p.data() == object) return true;
  return false;
}

void setComponentClassName(QObject* object, const QString& className) {
  object->setProperty(kComponentClassProperty, className);
}

QString componentClassName(const QObject* object) {
  const QVariant claimed = object->property(kComponentClassProperty);
  if (claimed.isValid()) return claimed.toString();
  // A claimed kind wins over the widget type. The four button kinds are told apart one by one, and
  // a button of any other type gets no kind.
  if (qobject_cast<const QAction*>(object)) return QStringLiteral("TMenuItem");
  if (qobject_cast<const QToolButton*>(object)) return QStringLiteral("TToolButton");
  if (qobject_cast<const QRadioButton*>(object)) return QStringLiteral("TRadioButton");
  if (qobject_cast<const QCheckBox*>(object)) return QStringLiteral("TCheckBox");
  if (qobject_cast<const QPushButton*>(object)) return QStringLiteral("TButton");
  if (qobject_cast<const QGroupBox*>(object)) return QStringLiteral("TGroupBox");
  if (qobject_cast<const QLabel*>(object)) return QStringLiteral("TLabel");
  // Checked last, so a label or button that is itself a tab page keeps its own kind.
  if (tabOwner(object)) return QStringLiteral("TTabSheet");
  return {};
}

QString captionOf(const QObject* object) {
  if (auto* a = qobject_cast<const QAction*>(object)) return a->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(object)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(object)) return g->title();
  if (auto* l = qobject_cast<const QLabel*>(object)) return l->text();
  if (auto* tabs = tabOwner(object)) return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(static_cast<const QWidget*>(object))));
  return {};
}

void setCaptionOf(QObject* object, const QString& caption) {
  if (auto* a = qobject_cast<QAction*>(object)) return a->setText(caption);
  // A tool button with a default action gets the caption on that action too and then falls through
  // to set its own text, so button and action agree.
  if (auto* t = qobject_cast<QToolButton*>(object); t && t->defaultAction()) t->defaultAction()->setText(caption);
  if (auto* b = qobject_cast<QAbstractButton*>(object)) return b->setText(caption);
  if (auto* g = qobject_cast<QGroupBox*>(object)) return g->setTitle(caption);
  if (auto* l = qobject_cast<QLabel*>(object)) return l->setText(caption);
  // Objects of no translatable kind are left unchanged.
  if (auto* tabs = tabOwner(object)) tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(object)), caption);
}

}  // namespace vantrel
