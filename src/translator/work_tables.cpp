/*
 * Builds the translator's work tables from the live texts and the translation files, and writes
 * them back. LoadWorkTables first resets `work` and copies the live tables, then overlays the
 * files in a fixed order: property captions, static captions, messages, dynamic captions, balloon
 * tips. Each table file it overlays also appends its texts to the List vectors. SaveTranslations
 * writes a different order through a table of steps, and ListSavedTranslations re-reads three of
 * the written files for the List page.
 */
#include "translator/work_tables.h"

#include <algorithm>

#include "base/program_folder.h"

namespace vantrel {
namespace {

// The copy gives the work table exactly N entries, one per live entry.
template <std::size_t N>
std::vector<TextEntry> liveCopy(const std::array<TextEntry, N>& table) {
  return std::vector<TextEntry>(table.begin(), table.end());
}

std::string damaged(const char* file) {
  return std::string("The translation file \"") + file + "\" could not be read whole.";
}

// One 512-byte table file over its work table. False when the file is damaged.
bool overlayTableFile(const char* file, std::vector<TextEntry>& table, WorkTables& work) {
  // Records are used even when the status is Damaged; only the return value reports the damage.
  const RecordFile<TableRecord> read = ReadTableFile(readPath(file));
  // A 30-record file over a 50-entry table replaces entries 0 to 29, and 30 to 49 keep their live
  // texts; with a 60-record file only the first 50 records are used.
  const std::size_t used = std::min(read.records.size(), table.size());
  for (std::size_t r = 0; r < used; ++r) table[r] = TextEntry{read.records[r].defaultText, read.records[r].currentText};
  // The "List" page shows what the editor works on, file texts and live texts alike.
  for (const TextEntry& e : table) {
    work.defaultsRead.push_back(e.defaultText);
    work.newTextsRead.push_back(e.currentText);
  }
  // A missing file counts as success and leaves the live texts in place.
  return read.status != FileReadStatus::Damaged;
}

void listRecords(const std::vector<TranslationRecord>& records, WorkTables& work) {
  for (const TranslationRecord& r : records) {
    work.defaultsRead.push_back(r.originalCaption);
    work.newTextsRead.push_back(r.newCaption);
  }
}

}  // namespace

WorkTablesLoad LoadWorkTables(const TextTables& live, const std::string& title, WorkTables& work) {
  WorkTablesLoad outcome;
  // Clears the List vectors as well, so loading again does not append a second copy.
  work = WorkTables{};
  work.propertyCaptions = liveCopy(live.propertyCaptions);
  work.captions = liveCopy(live.captions);
  work.messages = liveCopy(live.messages);
  for (int i = 0; i < kBalloonTipCount; ++i)
    work.balloonTips.push_back(TranslationRecord{DefaultBalloonTip(i, title), live.balloonTips[std::size_t(i)], {}, {}, {}});

  if (!overlayTableFile(kPropertyCaptionFile, work.propertyCaptions, work)) {
    outcome.error = damaged(kPropertyCaptionFile);
    return outcome;
  }

  const RecordFile<TranslationRecord> captions = ReadTranslationFile(readPath(kStaticCaptionFile));
  // A damaged file still counts as read from file, so its partial records replace the control
  // survey.
  outcome.staticCaptionsFromFile = captions.status != FileReadStatus::Missing;
  // Unlike the table files, the file's records replace the static captions whole, whatever their
  // count.
  work.staticCaptions = captions.records;
  if (captions.status == FileReadStatus::Damaged) {
    outcome.error = damaged(kStaticCaptionFile);
    return outcome;
  }

  if (!overlayTableFile(kMessageFile, work.messages, work)) {
    outcome.error = damaged(kMessageFile);
    return outcome;
  }
  if (!overlayTableFile(kCaptionFile, work.captions, work)) {
    outcome.error = damaged(kCaptionFile);
    return outcome;
  }

  const RecordFile<TranslationRecord> tips = ReadTranslationFile(readPath(kBalloonTipFile));
  const std::size_t used = std::min(tips.records.size(), work.balloonTips.size());
  for (std::size_t r = 0; r < used; ++r) work.balloonTips[r] = tips.records[r];
  // Balloon tips are read last, so damage here only reports the error after the records are taken.
  if (tips.status == FileReadStatus::Damaged) outcome.error = damaged(kBalloonTipFile);
  return outcome;
}

SaveOutcome SaveTranslations(const WorkTables& work) {
  struct Step {
    const char* file;
    bool (*write)(const WorkTables&, const std::string&);
  };
  // The steps run in array order; the lambdas capture nothing, so they convert to plain function
  // pointers.
  static constexpr Step kSteps[] = {
      {kPropertyCaptionFile, [](const WorkTables& w, const std::string& p) { return WriteTableFile(p, TableRecords(w.propertyCaptions)); }},
      {kCaptionFile, [](const WorkTables& w, const std::string& p) { return WriteTableFile(p, TableRecords(w.captions)); }},
      {kMessageFile, [](const WorkTables& w, const std::string& p) { return WriteTableFile(p, TableRecords(w.messages)); }},
      {kStaticCaptionFile, [](const WorkTables& w, const std::string& p) { return WriteTranslationFile(p, w.staticCaptions); }},
      {kBalloonTipFile, [](const WorkTables& w, const std::string& p) { return WriteTranslationFile(p, w.balloonTips); }},
  };
  SaveOutcome outcome;
  for (const Step& step : kSteps) {
    const std::string path = writePath(step.file);
    if (step.write(work, path)) continue;
    outcome.ok = false;
    outcome.failedFile = step.file;
    outcome.message = "Cannot save the translation file " + path + "; it keeps its previous contents.";
    return outcome;
  }
  return outcome;
}

// Only the static caption, balloon tip and message files are listed, in that order.
void ListSavedTranslations(WorkTables& work) {
  work.defaultsRead.clear();
  work.newTextsRead.clear();
  listRecords(ReadTranslationFile(readPath(kStaticCaptionFile)).records, work);
  listRecords(ReadTranslationFile(readPath(kBalloonTipFile)).records, work);
  for (const TableRecord& r : ReadTableFile(readPath(kMessageFile)).records) {
    work.defaultsRead.push_back(r.defaultText);
    work.newTextsRead.push_back(r.currentText);
  }
}

std::string SavedNewCaption(const std::string& originalCell, const std::string& newCell) {
  // For example ("Open", "") gives "Open", while ("Open", "Abrir") gives "Abrir".
  return newCell.empty() ? originalCell : newCell;
}

}  // namespace vantrel
