#pragma once
// The translator's copies of the texts: what the editor changes and "Save Changes" writes. The
// program's live tables are never touched; saved files take effect when they are next read.
#include <string>
#include <vector>

#include "base/text_tables.h"

namespace vantrel {

struct WorkTables {
  // Exactly as many entries as the live tables: 50, 125, 75 and 50.
  std::vector<TextEntry> propertyCaptions;
  std::vector<TextEntry> captions;
  std::vector<TextEntry> messages;
  std::vector<TranslationRecord> balloonTips;  // name fields empty
  // One entry per row of the "Menus and Static Captions" grid.
  std::vector<TranslationRecord> staticCaptions;
  // The "List" page: every default (original) text read, and every new text read.
  std::vector<std::string> defaultsRead;
  std::vector<std::string> newTextsRead;
};

struct WorkTablesLoad {
  // False when "interface-c.trn" does not exist: the caller lists the running program's controls.
  bool staticCaptionsFromFile = false;
  // Empty when every file that exists was read whole; otherwise one line naming the file.
  std::string error;
};

// Fills `work` from the translation files of the program folder (readPath). Every table first
// takes the live texts (`live`; balloon originals are the built-in texts for `title`); a file's
// records then replace entries 0, 1, ... up to the table's size and never beyond it, so entries a
// short file lacks keep the live texts and are never saved back empty. A damaged file keeps its
// whole records and stops the loading there.
WorkTablesLoad LoadWorkTables(const TextTables& live, const std::string& title, WorkTables& work);

struct SaveOutcome {
  bool ok = true;
  std::string failedFile;  // the file name that could not be written
  std::string message;     // one line for the user
};

// Writes "interface-prop.trn", "interface-p.trn", "interface-m.trn", "interface-c.trn" and
// "interface-b.trn", in that order, each through a temporary file and a rename. The first failure
// stops the saving: that file and the ones after it keep their previous contents.
SaveOutcome SaveTranslations(const WorkTables& work);

// Refills the "List" texts from the files just written (static captions, balloon tips, messages).
void ListSavedTranslations(WorkTables& work);

// The new caption saved for a captions-grid row: its "New Caption" cell, or its "Original Caption"
// cell when that is empty.
std::string SavedNewCaption(const std::string& originalCell, const std::string& newCell);

}  // namespace vantrel
