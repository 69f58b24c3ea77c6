#pragma once
// The four indexed text tables. Texts are Latin-1 byte strings; callers look a text up each time
// they show it so that a loaded translation takes effect everywhere.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vantrel {

// The messages the program shows by name; the number is the entry of the message table (and of
// its translation files).
enum class MessageId : int {
  TestRunningChannelsWarning = 0,
  TranslationFileFailed = 3,
  ExitQuestion = 4,
  InterfaceLoaded = 11,
  FileOpenProblem = 12,
  FileSaveProblem = 13,
  SerialPortNotOpened = 14,
  RemoveInstrumentQuestion = 15,
  RangeNotValid = 16,
  RunBeforeChangingUnits = 17,
  DataloggingOnlyQuestion = 24,
  ConnectInstrumentsFirst = 25,
  DataBlockMayExist = 26,
  NotAValidNumber = 27,
  RestartRt37Interface = 29,
  DataBlockNameNotValid = 30,
  RestartTempmasterInterface = 31,
  RestartLabCalInterface = 32,
  ReEnterPassword = 33,
  RestartApplication = 34,
  SaveChangesQuestion = 35,
  SwitchboxMayBeInUse = 36,
  CaptureAtStabilityQuestion = 37,
  SetpointNotValid = 38,
};

// Current text of entry n; an empty string for an index outside the table.
const std::string& Message(int n);
inline const std::string& Message(MessageId id) { return Message(static_cast<int>(id)); }
const std::string& Caption(int n);
const std::string& PropertyCaption(int n);
const std::string& BalloonTip(int n);

inline constexpr int kMessageCount = 75;
inline constexpr int kCaptionCount = 125;
inline constexpr int kPropertyCaptionCount = 50;
inline constexpr int kBalloonTipCount = 50;

// Texts in the tables and files never exceed 255 bytes; longer ones are cut.
inline constexpr std::size_t kMaxTextLength = 255;

struct TextEntry {
  std::string defaultText;  // the built-in English text
  std::string currentText;  // what the program shows
};

using MessageTable = std::array<TextEntry, kMessageCount>;
using CaptionTable = std::array<TextEntry, kCaptionCount>;
using PropertyCaptionTable = std::array<TextEntry, kPropertyCaptionCount>;
// Balloon tips keep only the current text: a translation overwrites the built-in one.
using BalloonTipTable = std::array<std::string, kBalloonTipCount>;

struct TextTables {
  MessageTable messages;
  CaptionTable captions;
  PropertyCaptionTable propertyCaptions;
  BalloonTipTable balloonTips;
};

// The one set of tables every window reads.
TextTables& textTables();

// Writes the English defaults of all four tables and makes them current, so that texts read before
// any translation file is loaded are never empty. Balloon tip 0 names the application by `title`.
void FillDefaults(TextTables& tables, const std::string& title);
void FillDefaults();  // the global tables, titled with appState().MainTitle

// The built-in English text of balloon tip n (which has no stored default of its own).
std::string DefaultBalloonTip(int n, const std::string& title);

// ---------------------------------------------------------------------------------------------
// Translation files.

inline constexpr const char* kStaticCaptionFile = "interface-c.trn";
inline constexpr const char* kBalloonTipFile = "interface-b.trn";
inline constexpr const char* kMessageFile = "interface-m.trn";
inline constexpr const char* kCaptionFile = "interface-p.trn";
inline constexpr const char* kPropertyCaptionFile = "interface-prop.trn";

inline constexpr std::size_t kTableRecordSize = 512;
inline constexpr std::size_t kTranslationRecordSize = 665;

// One 512-byte record of "interface-m.trn", "interface-p.trn" or "interface-prop.trn".
struct TableRecord {
  std::string defaultText;
  std::string currentText;
  bool operator==(const TableRecord&) const = default;
};

// One 665-byte record of "interface-c.trn" or "interface-b.trn" (whose three names are empty).
struct TranslationRecord {
  std::string originalCaption;
  std::string newCaption;
  std::string componentClass;  // at most 25 bytes, e.g. "TButton"
  std::string ownerClass;      // at most 25 bytes, e.g. "TMainForm"
  std::string componentName;   // at most 100 bytes, e.g. "ToolButton6"
  bool operator==(const TranslationRecord&) const = default;
};

// Byte images of single records; unused bytes are zero, texts too long for their field are cut.
std::string EncodeTableRecord(const TableRecord& record);
std::string EncodeTranslationRecord(const TranslationRecord& record);
// `bytes` must hold a whole record. A length byte larger than its field is capped to the field.
TableRecord DecodeTableRecord(std::string_view bytes);
TranslationRecord DecodeTranslationRecord(std::string_view bytes);

enum class FileReadStatus {
  Ok,       // every byte of the file belonged to a whole record
  Missing,  // no such file: not an error
  Damaged,  // exists but could not be read, or ends inside a record
};

template <class Record>
struct RecordFile {
  FileReadStatus status = FileReadStatus::Missing;
  std::vector<Record> records;  // every whole record, also those before the damage
};

RecordFile<TableRecord> ReadTableFile(const std::string& path);
RecordFile<TranslationRecord> ReadTranslationFile(const std::string& path);
// Writers replace the file through a temporary file and a rename, so a failed write leaves the
// previous file intact; false when it cannot be written.
bool WriteTableFile(const std::string& path, std::span<const TableRecord> records);
bool WriteTranslationFile(const std::string& path, std::span<const TranslationRecord> records);

// Records holding every entry of a table (default and current text), as the translator saves them.
std::vector<TableRecord> TableRecords(std::span<const TextEntry> table);
// Balloon-tip records: original caption = built-in text, new caption = current text, no names.
std::vector<TranslationRecord> BalloonTipRecords(const BalloonTipTable& tips, const std::string& title);

// Called when a translation file exists but cannot be read, with the text to show: message 3
// and, after an empty line, the file's path, so that the user knows which file to mend. The
// toolkit layer shows it in a box (or, on an unattended start, prints it); without a handler
// nothing is shown.
using TranslationFailureHandler = std::function<void(const std::string& text)>;
void SetTranslationFailureHandler(TranslationFailureHandler handler);
// The text passed to the handler for the file at `path`.
std::string TranslationFailureText(const std::string& path);
// Passes the text for `path` to the handler (used by the loader of the static caption file).
void ReportTranslationFailure(const std::string& path);

// Table loaders. A missing file makes every current text the default. Each whole record r sets
// entry r's current text; entries the file has no record for get their default; records beyond
// the table are ignored. A damaged file reports message 3 and leaves the entries it did not reach
// as they were. Return false only for a damaged file.
bool LoadTableFile(const std::string& path, std::span<TextEntry> table);
// Balloon tips: a missing file changes nothing; record r's new caption replaces tip r (cut at the
// first zero byte).
bool LoadBalloonTipFile(const std::string& path, BalloonTipTable& tips);

// The global tables from their files in the program folder (see program_folder.h).
bool LoadCaptionTable();
bool LoadPropertyCaptionTable();
bool LoadMessageTable();
bool LoadBalloonTipTable();
// Property captions, messages and balloon tips, in that order; each file independently.
void LoadTranslationTables();

// Saves one global table to its file in the program folder (or the per-user data folder).
bool SaveMessageTable();
bool SaveCaptionTable();
bool SavePropertyCaptionTable();
bool SaveBalloonTipTable();

}  // namespace vantrel
