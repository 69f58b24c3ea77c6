#include "app/qt/apply_translations.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QSet>
#include <QWidget>

#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"

namespace vantrel {
namespace {

// The controls of `window` in creation order, depth first; windows nested in it (child windows
// of the main window) are visited on their own and are left out here.
void collect(QObject* parent, QList<QObject*>& out, QSet<QObject*>& seen) {
  for (QObject* child : parent->children()) {
    if (qobject_cast<QMdiSubWindow*>(child) || isTranslatableWindow(child)) continue;
    if (!seen.contains(child)) {
      seen.insert(child);
      out.append(child);
    }
    collect(child, out, seen);
  }
}

QList<QObject*> componentsOf(QWidget* window) {
  QList<QObject*> out;
  QSet<QObject*> seen;
  collect(window, out, seen);
  return out;
}

}  // namespace

void ApplyStaticCaptions(std::span<const TranslationRecord> records, const QList<QWidget*>& windows) {
  for (const TranslationRecord& r : records) {
    const QString name = QString::fromLatin1(r.componentName);
    const QString original = QString::fromLatin1(r.originalCaption);
    const QString owner = QString::fromLatin1(r.ownerClass);
    const QString translated = QString::fromLatin1(r.newCaption);
    for (QWidget* window : windows) {
      const QString windowClass = windowClassName(window);
      for (QObject* component : componentsOf(window)) {
        const QString kind = componentClassName(component);
        if (kind.isEmpty() || component->objectName() != name || captionOf(component) != original) continue;
        if (kind == QLatin1String("TMenuItem")) {
          setCaptionOf(component, translated);
          continue;
        }
        if (windowClass != owner) continue;
        setCaptionOf(component, translated);
        break;
      }
    }
  }
}

void ApplyStaticCaptionFile(const QList<QWidget*>& windows) {
  const RecordFile<TranslationRecord> file = ReadTranslationFile(readPath(kStaticCaptionFile));
  ApplyStaticCaptions(file.records, windows);
  if (file.status == FileReadStatus::Damaged) ReportTranslationFailure();
}

void ApplyTranslations() {
  LoadTranslationTables();
  ApplyStaticCaptionFile(translatableWindows());
}

void InstallTranslationFailureBox() {
  SetTranslationFailureHandler([](const std::string& text) {
    messageBoxes().information(nullptr, QString::fromLatin1(text));
  });
}

}  // namespace vantrel
