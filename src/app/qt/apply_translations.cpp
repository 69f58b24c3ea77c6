/*
 * Applies translated captions to live windows and sets up the report shown when a translation file
 * cannot be read. ApplyTranslations loads the text tables first and only then reads the static
 * caption file. It hands that file's records to ApplyStaticCaptions, which matches each record
 * against the components of every window passed in. A damaged file is still applied as far as it
 * was read, and is reported only after that.
 */
#include "app/qt/apply_translations.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QWidget>

#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"

namespace vantrel {

void ApplyStaticCaptions(std::span<const TranslationRecord> records, const QList<QWidget*>& windows) {
  for (const TranslationRecord& r : records) {
    // Converted once per record rather than once per component.
    const QString name = QString::fromLatin1(r.componentName);
    const QString original = QString::fromLatin1(r.originalCaption);
    const QString owner = QString::fromLatin1(r.ownerClass);
    const QString translated = QString::fromLatin1(r.newCaption);
    for (QWidget* window : windows) {
      const QString windowClass = windowClassName(window);
      for (QObject* component : windowComponents(window)) {
        const QString kind = componentClassName(component);
        // Components with no class name are skipped. After a rename a caption no longer equals the
        // original, so a second pass leaves it alone.
        if (kind.isEmpty() || component->objectName() != name || captionOf(component) != original) continue;
        // Menu items are renamed in every window without comparing the owner class, and the search
        // of this window goes on.
        if (kind == QLatin1String("TMenuItem")) {
          setCaptionOf(component, translated);
          continue;
        }
        if (windowClass != owner) continue;
        setCaptionOf(component, translated);
        // Every other kind stops at its first match in this window, and the next window is
        // searched.
        break;
      }
    }
  }
}

void ApplyStaticCaptionFile(const QList<QWidget*>& windows) {
  const std::string path = readPath(kStaticCaptionFile);
  const RecordFile<TranslationRecord> file = ReadTranslationFile(path);
  ApplyStaticCaptions(file.records, windows);
  if (file.status == FileReadStatus::Damaged) ReportTranslationFailure(path);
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
