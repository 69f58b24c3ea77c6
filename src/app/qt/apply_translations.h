#pragma once
// Loads the translation files into the text tables and renames control captions from the static
// caption file. Runs when the start-up timer fires and whenever the datalogger or the data
// viewer is created, so that windows that exist by then get their translated captions.
#include <QList>
#include <span>

#include "base/text_tables.h"

class QWidget;

namespace vantrel {

// Property captions, messages and balloon tips from their files, then "interface-c.trn" applied
// to every registered translatable window (translatable_windows.h).
void ApplyTranslations();

// Applies static caption records to `windows`, visited in the order given. For each record and
// window: the first tool button, button, label, panel, tab sheet, group box, radio button or check
// box whose name, current caption and window class name all equal the record's gets the new
// caption, and the next window is visited; every menu item whose name and caption equal the
// record's is renamed (its window class is not compared). All comparisons are exact, so applying
// the same records twice changes nothing more. Texts are Latin-1.
void ApplyStaticCaptions(std::span<const TranslationRecord> records, const QList<QWidget*>& windows);

// The static caption file from the program folder, if it exists; message 3 when it is damaged
// (the whole records before the damage are still applied).
void ApplyStaticCaptionFile(const QList<QWidget*>& windows);

// Makes message 3 appear in an information box whenever a translation file cannot be read.
void InstallTranslationFailureBox();

}  // namespace vantrel
