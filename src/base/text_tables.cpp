/*
 * Holds the program's four tables of display texts (messages, captions, property-window captions
 * and balloon tips), each entry starting from a built-in English default and optionally replaced
 * from a translation file. Lookups go through textTables(), which fills the defaults on first use;
 * the Load functions then copy texts from fixed-size file records into the tables by position, and
 * the Save functions write the tables back the same way. Every record is a run of fields, each a
 * length byte, the text and zero padding up to the field size. A damaged file is reported through
 * a handler set by other code, so nothing here shows a dialog itself.
 */
#include "base/text_tables.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/app_state.h"
#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {
namespace {

// ---------------------------------------------------------------------------------------------
// Built-in English texts. Unused entries hold the table's filler text so that the translator
// lists every entry with something to translate.

const char* const kReservedMessage = "Reserved for future dialogue messages.";
const char* const kReservedCaption = "Reserved for future dynamic captions";
const char* const kReservedPropertyCaption = "Reserved for future property window captions.";
const char* const kReservedBalloonTip = "Reserved for future balloon-tips.";

// Message(n) reads entry n, and a saved file holds one record per entry in this order, so entries
// may be replaced but not moved. The array size must equal the table size: fillEntries takes both
// with the same N, so a wrong count does not compile.
const char* const kMessageDefaults[75] = {
    /* 0 */ "You have a test running. If you add or remove any data channels you MUST re-start your test. Failure to do so may result in corruption of your test data.",
    kReservedMessage,  // 1
    kReservedMessage,  // 2
    /* 3 */ "Cannot load translation file, using English captions.",
    /* 4 */ "Are you sure you want to exit now?",
    /* 5 */ "You cannot connect devices here, please select a port.",
    /* 6 */ "Please drag and drop away from the video connection.",
    /* 7 */ "Please drag and drop on to the video connection.",
    /* 8 */ "Please Connect Directly to a COM Port",
    /* 9 */ "Please Connect Directly to an F250 channel",
    /* 10 */ "There is already a switchbox on this channel",
    /* 11 */ "Your instrument interface has been loaded.\r\n\r\nPlease start each device and check that it is working OK before proceeding.",
    /* 12 */ "Sorry, there was a problem opening this file.",
    /* 13 */ "Sorry, there was a problem saving this file.",
    /* 14 */ "Serial Port cannot be opened.",
    /* 15 */ "Are you sure you wish to remove this instrument from the interface?",
    /* 16 */ "Please enter valid numbers with maximum greater than minimum.",
    /* 17 */ "Click the Run button before changing units.",
    /* 18 */ "Click the Run button before changing resolution.",
    /* 19 */ "Invalid Coefficient A",
    /* 20 */ "Invalid Coefficient B",
    /* 21 */ "Invalid Coefficient C",
    /* 22 */ "Invalid Coefficient D",
    /* 23 */ "Cannot find your coefficient file, values of A, B, C, and D, are being set to 0, 0, 1, and 0 to apply no correction to the reference value",
    /* 24 */ "You have not selected a Reference channel and a Setpoint channel do you wish to run in datalogging only mode ?",
    /* 25 */ "Please make sure that all of your instruments are connected to the interface before starting.",
    /* 26 */ "This Data Block might already exist do you wish to proceed ?",
    /* 27 */ "Please enter a valid number.",
    /* 28 */ "Deleting this switchbox will re-start the RT-37 to which it is connected. Do you wish to proceed?",
    /* 29 */ "You will need to re-start your RT-37interface for changes to take effect.",
    /* 30 */ "Please enter a valid Data Block name.",
    /* 31 */ "You will need to re-start your Tempmaster interface for changes to take effect.",
    /* 32 */ "You will need to re-start your Lab Cal interface for changes to take effect.",
    /* 33 */ "Please re-enter password.",
    /* 34 */ "You will need to re-start the application for your changes to take effect.",
    /* 35 */ "Save changes?",
    /* 36 */ "Caution: this box may be in use.",
    /* 37 */ "Do you wish to capture the screen image at stability.",
    /* 38 */ "is not a valid setpoint, please-enter.",
    kReservedMessage,  // 39
    kReservedMessage,  // 40
    kReservedMessage,  // 41
    kReservedMessage,  // 42
    kReservedMessage,  // 43
    kReservedMessage,  // 44
    kReservedMessage,  // 45
    kReservedMessage,  // 46
    kReservedMessage,  // 47
    kReservedMessage,  // 48
    kReservedMessage,  // 49
    kReservedMessage,  // 50
    kReservedMessage,  // 51
    kReservedMessage,  // 52
    kReservedMessage,  // 53
    kReservedMessage,  // 54
    kReservedMessage,  // 55
    kReservedMessage,  // 56
    kReservedMessage,  // 57
    kReservedMessage,  // 58
    kReservedMessage,  // 59
    kReservedMessage,  // 60
    kReservedMessage,  // 61
    kReservedMessage,  // 62
    kReservedMessage,  // 63
    kReservedMessage,  // 64
    kReservedMessage,  // 65
    kReservedMessage,  // 66
    kReservedMessage,  // 67
    kReservedMessage,  // 68
    kReservedMessage,  // 69
    kReservedMessage,  // 70
    kReservedMessage,  // 71
    kReservedMessage,  // 72
    kReservedMessage,  // 73
    kReservedMessage,  // 74
};

// Read by Caption(n) at index n; the caption file holds its records in this same order.
const char* const kCaptionDefaults[125] = {
    kReservedCaption,  // 0
    kReservedCaption,  // 1
    kReservedCaption,  // 2
    /* 3 */ "Hide Tips",
    /* 4 */ "Show Tips",
    /* 5 */ "Drag and Drop devices from Device Pallet to connect",
    /* 6 */ "Reference = ",
    /* 7 */ "Invalid Reference",
    /* 8 */ "No reference selected",
    /* 9 */ "No setpoint selected",
    /* 10 */ "Datalogging Only",
    /* 11 */ "Test Complete",
    /* 12 */ "None yet",
    /* 13 */ "Logger Off",
    /* 14 */ "Logger Paused",
    kReservedCaption,  // 15
    kReservedCaption,  // 16
    /* 17 */ "Current Interface Data",
    /* 18 */ "Last Data Logged",
    /* 19 */ "Trend Graph",
    /* 20 */ "Test Setup",
    /* 21 */ "Units Under Test",
    /* 22 */ "No Devices Connected",
    /* 23 */ "Value",
    /* 24 */ "Units",
    /* 25 */ "Time",
    /* 26 */ "Date",
    /* 27 */ "Ref",
    /* 28 */ "SP",
    /* 29 */ "Decimals",
    /* 30 */ "Decimal places for",
    /* 31 */ "Chan Mean",
    /* 32 */ "Reference",
    /* 33 */ "Ref Mean",
    /* 34 */ "Setpoint",
    /* 35 */ "Spread Tol",
    /* 36 */ "Offset Tol",
    /* 37 */ "Status",
    /* 38 */ "Temperature",
    /* 39 */ "Setpoint",
    /* 40 */ "Curve-Fit Only",
    /* 41 */ "Thermocouple",
    /* 42 */ "Curve-Fit THEN Convert",
    /* 43 */ "Curve-Fit AFTER Conversion",
    /* 44 */ "milliVolts",
    /* 45 */ "Volts",
    /* 46 */ "microVolts",
    /* 47 */ "Channel Value",
    /* 48 */ "Channel Mean",
    /* 49 */ "Reference",
    /* 50 */ "Reference Mean",
    /* 51 */ "Setpoint",
    /* 52 */ "Setpoint Tol",
    /* 53 */ "Mean Tol",
    /* 54 */ "Channel",
    /* 55 */ "Value",
    /* 56 */ "Units",
    /* 57 */ "Time Acquired",
    /* 58 */ "Log Time",
    /* 59 */ "Log Date",
    /* 60 */ "Serial Number",
    /* 61 */ "Device Type",
    /* 62 */ "Select Reference Channel conversion",
    /* 63 */ "Thermocouple correction method",
    /* 64 */ "Instrument output units",
    /* 65 */ "Curve-Fit ON",
    /* 66 */ "Set Temperature Manually",
    /* 67 */ "Interface",
    /* 68 */ "Remove",
    /* 69 */ "Start",
    /* 70 */ "Graph",
    /* 71 */ "Model",
    /* 72 */ "Job Reference",
    /* 73 */ "Comments",
    kReservedCaption,  // 74
    kReservedCaption,  // 75
    kReservedCaption,  // 76
    kReservedCaption,  // 77
    kReservedCaption,  // 78
    kReservedCaption,  // 79
    kReservedCaption,  // 80
    kReservedCaption,  // 81
    kReservedCaption,  // 82
    kReservedCaption,  // 83
    kReservedCaption,  // 84
    kReservedCaption,  // 85
    kReservedCaption,  // 86
    kReservedCaption,  // 87
    kReservedCaption,  // 88
    kReservedCaption,  // 89
    kReservedCaption,  // 90
    kReservedCaption,  // 91
    kReservedCaption,  // 92
    kReservedCaption,  // 93
    kReservedCaption,  // 94
    kReservedCaption,  // 95
    kReservedCaption,  // 96
    kReservedCaption,  // 97
    kReservedCaption,  // 98
    kReservedCaption,  // 99
    kReservedCaption,  // 100
    kReservedCaption,  // 101
    kReservedCaption,  // 102
    kReservedCaption,  // 103
    kReservedCaption,  // 104
    kReservedCaption,  // 105
    kReservedCaption,  // 106
    kReservedCaption,  // 107
    kReservedCaption,  // 108
    kReservedCaption,  // 109
    kReservedCaption,  // 110
    kReservedCaption,  // 111
    kReservedCaption,  // 112
    kReservedCaption,  // 113
    kReservedCaption,  // 114
    kReservedCaption,  // 115
    kReservedCaption,  // 116
    kReservedCaption,  // 117
    kReservedCaption,  // 118
    kReservedCaption,  // 119
    kReservedCaption,  // 120
    kReservedCaption,  // 121
    kReservedCaption,  // 122
    kReservedCaption,  // 123
    kReservedCaption,  // 124
};

// Read by PropertyCaption(n) at index n; the property caption file holds its records in this same
// order.
const char* const kPropertyCaptionDefaults[50] = {
    /* 0 */ "Setup",
    /* 1 */ "Value",
    /* 2 */ "Units",
    /* 3 */ "Time",
    /* 4 */ "Date",
    /* 5 */ "Channel A",
    /* 6 */ "Channel B",
    /* 7 */ "Add Master Switchbox",
    /* 8 */ "Add",
    /* 9 */ "Available Switchboxes - Slave - PRT or TC",
    /* 10 */ "None",
    /* 11 */ "Thermocouple",
    /* 12 */ "PRT",
    /* 13 */ "A0 = PRT",
    /* 14 */ "A0 = Thermocouple",
    /* 15 */ "A Expansion Fitted",
    /* 16 */ "B0 = PRT",
    /* 17 */ "B0 = Thermocouple",
    /* 18 */ "B Expansion Fitted",
    /* 19 */ "PRT",
    /* 20 */ "Thermocouple",
    /* 21 */ "Channel Setting Data",
    /* 22 */ "Test",
    /* 23 */ "PRT Master",
    /* 24 */ "PRT Slave",
    /* 25 */ "TC Master",
    /* 26 */ "TC Slave",
    /* 27 */ "Select PRT Standards",
    /* 28 */ "Select Thermocouple Types",
    /* 29 */ "Channel",
    /* 30 */ "Type",
    /* 31 */ "Proc Var",
    /* 32 */ "Setpoint",
    /* 33 */ "Indicator",
    /* 34 */ "Standard",
    /* 35 */ "Standards",
    /* 36 */ "Add Master Switchbox - Slave -PRT",
    kReservedPropertyCaption,  // 37
    kReservedPropertyCaption,  // 38
    kReservedPropertyCaption,  // 39
    kReservedPropertyCaption,  // 40
    kReservedPropertyCaption,  // 41
    kReservedPropertyCaption,  // 42
    kReservedPropertyCaption,  // 43
    kReservedPropertyCaption,  // 44
    kReservedPropertyCaption,  // 45
    kReservedPropertyCaption,  // 46
    kReservedPropertyCaption,  // 47
    kReservedPropertyCaption,  // 48
    kReservedPropertyCaption,  // 49
};

// Entry 0 is never returned from here: DefaultBalloonTip builds tip 0 around the program title.
// The other entries are returned as they stand, without cut.
const char* const kBalloonTipDefaults[50] = {
    kReservedBalloonTip,  // 0
    /* 1 */ "Webcam Support\r\n\r\nInstruments that do not have serial outputs can still be calibrated using Tevra Quilla\r\n\r\nUse the still-image facility to photograph displays and devices.",
    /* 2 */ "The Connected Devices Panel\r\n\r\nShows available serial (RS232) ports and connected devices\r\n\r\nClick on a device name to show its Properties panel in the box to the right.",
    /* 3 */ "Click here to open a \"Tevra Temperature Data\" file, containing data from previous test runs.",
    /* 4 */ "Shows the average value for the cells highlighted in the data-grid above. Empty or non-numeric cells will be ignored.",
    /* 5 */ "Test data for each setpoint.",
    /* 6 */ "Test Summary.\r\n\r\nThis data summarises the test.\r\n\r\nThe calculated averages for the Channel and Reference Values are shown together with the Setpoint.\r\n\r\nYou can also view this information in Tevra Builder",
    /* 7 */ "Test Setpoints.\r\n\r\nClick each tab to view data at each of the test setpoints",
    /* 8 */ "Displays the latest data logged to your store-file.",
    /* 9 */ "Live data from your devices.\r\n\r\nClick the \"SP\" column to select ONE device as the setpoint provider (bath, block etc).\r\n\r\nClick the \"Ref\" column to select ONE device as the reference temperature provider (thermometer channel, bath PV, block PV etc).",
    /* 10 */ "Set the colours of the data channels plotted on your trend graph.",
    /* 11 */ "Set the plot details for your trend graph\r\n\r\nLine thickness, Decimal Places, and Y-Axis range.",
    /* 12 */ "A graphical display of the data saved to your store-file\r\n\r\nThe latest 100 recorded values for each channel are plotted. The graph is updated each time new data is logged.",
    /* 13 */ "Set the interval at which you want data to be saved to your store-file\r\n\r\nStop, Start and Pause the datalogger.",
    /* 14 */ "Show datalogger tips.",
    /* 15 */ "Select the number of setpoints you require for your test.\r\n\r\nMaximum = 20\r\n\r\nMinimum = 2",
    /* 16 */ "Spread Tolerance.\r\n\r\nThe maximum permitted difference between the mean reference temperature and each reference temperature reading.\r\n\r\nIts purpose is to ensure that all reference temperature readings lie within an acceptable temperature band.",
    /* 17 */ "Offset Limit.\r\n\r\nThe maximum permitted difference between the mean reference temperature and the current setpoint.\r\n\r\nIts purpose is to compensate for any inaccuracy in bath/block temperature at stability.",
    /* 18 */ "Stability Check.\r\n\r\nSet the number of reference temperature readings to be used to determine stability. This is use to calculate the average value for the stability check.",
    /* 19 */ "The temperature at which the bath/block will return once all setpoints have been completed. In order to save time, this could be the first setpoint of the next test.\r\n\r\nNOTE:  This will only happen if \"Park when test is finished\" is ticked.",
    /* 20 */ "Enter your required setpoints here. Only valid numbers will be accepted.\r\n\r\nAny setpoints that contain spaces, letters or other non-numeric characters will be rejected.",
    /* 21 */ "The number of readings to record per setpoint upon stability. The saved points must also pass the stability check.\r\n\r\nMaximum = 25\r\n\r\nMinimum = 2",
    /* 22 */ "Run data for each setpoint. Maximum = 20 readings\r\n\r\nClick the bottom tabs to view any channel.\r\n\r\nIndividual readings within the setpoint tolerance show 'TRUE' in the Setpoint Tol column,\r\nmean readings show 'TRUE' in the Mean Tol column.",
    /* 23 */ "Sets the datalogger update interval. This also sets the frequency at which your text storefile is updated.",
    /* 24 */ "Type in the serial numbers of your units under test, and select the device types from the list that appears when you click 'SET'\r\n\r\nClick the 'OK' button to confirm your selection.",
    /* 25 */ "Enter the correction factors for your temperature standard here.\r\n\r\nThe values of both the raw and corrected standard values will be saved to your CTD file.\r\n\r\nThe corrected value is used to determine temperature stability.",
    /* 26 */ "List of all store-files that you are creating in the current test.\r\n\r\nFiles of type 'CTD' can be viewed in Data Viewer or Builder\r\n\r\nFiles of type 'txt' can be opened in a word processor (such as MSWord) or a spreadsheet (such as MSExcel)",
    /* 27 */ "For thermocouples, select the correct thermocouple type.\r\n\r\nOtherwise, select 'Curve-Fit Only'",
    /* 28 */ "For use when reference output is in volts\r\n\r\nIf you are correcting the voltage before converting it to temperature, select 'Curve-Fit Voltage THEN convert'\r\n\r\nOtherwise select 'Curve-Fit AFTER Converion'",
    /* 29 */ "Select the voltage units output from the reference instrument.\r\n\r\n(Thermocouples Only)",
    /* 30 */ "Tick to apply coefficients A, B, C, and D in curve-fit.\r\n\r\n(No correction will be applied if empty)",
    kReservedBalloonTip,  // 31
    kReservedBalloonTip,  // 32
    kReservedBalloonTip,  // 33
    kReservedBalloonTip,  // 34
    kReservedBalloonTip,  // 35
    kReservedBalloonTip,  // 36
    kReservedBalloonTip,  // 37
    kReservedBalloonTip,  // 38
    kReservedBalloonTip,  // 39
    kReservedBalloonTip,  // 40
    kReservedBalloonTip,  // 41
    kReservedBalloonTip,  // 42
    kReservedBalloonTip,  // 43
    kReservedBalloonTip,  // 44
    kReservedBalloonTip,  // 45
    kReservedBalloonTip,  // 46
    kReservedBalloonTip,  // 47
    kReservedBalloonTip,  // 48
    kReservedBalloonTip,  // 49
};

// A text longer than kMaxTextLength bytes is shortened to that length; shorter texts pass
// unchanged.
std::string cut(std::string text) {
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  return text;
}

// Both the default and the current text start as the built-in text. Loading a file later changes
// only currentText, so defaultText stays the English text that is saved beside each translation.
template <std::size_t N>
void fillEntries(std::array<TextEntry, N>& table, const char* const (&defaults)[N]) {
  for (std::size_t i = 0; i < N; ++i) table[i] = TextEntry{defaults[i], defaults[i]};
}

template <std::size_t N>
const std::string& lookUp(const std::array<TextEntry, N>& table, int n) {
  // A static string, so the returned reference stays valid after the call; a negative id or one of
  // N or more yields it instead of reading outside the table.
  static const std::string empty;
  if (n < 0 || static_cast<std::size_t>(n) >= N) return empty;
  return table[static_cast<std::size_t>(n)].currentText;
}

// ---------------------------------------------------------------------------------------------
// Record layouts: every field is a length-prefixed string of a fixed size.

constexpr std::size_t kTableFields[] = {256, 256};
// The table layout above holds default and current text, 256 bytes each, 512 per record. This
// layout holds original caption and new caption of 256 bytes, component class and owner class of
// 26, and component name of 101, 665 bytes per record.
constexpr std::size_t kTranslationFields[] = {256, 256, 26, 26, 101};

// values[f] is written into a field of sizes[f] bytes, so both spans must have the same count.
// Example: "TButton" in a 26-byte field gives byte 0 = 7, the seven letters, then 18 zero bytes.
std::string encodeFields(std::span<const std::string* const> values, std::span<const std::size_t> sizes) {
  std::string out;
  for (std::size_t f = 0; f < sizes.size(); ++f) {
    const std::string& v = *values[f];
    // Capped at size - 1 because byte 0 holds the length; with fields of at most 256 bytes the
    // length always fits in that byte, and a 300-byte text in a 256-byte field keeps its first 255
    // bytes.
    const std::size_t length = std::min(v.size(), sizes[f] - 1);
    // Zero-filled, so unused tail bytes are always zero and every record of a layout has the same
    // size.
    std::string field(sizes[f], '\0');
    field[0] = static_cast<char>(static_cast<unsigned char>(length));
    std::memcpy(field.data() + 1, v.data(), length);
    out += field;
  }
  return out;
}

// Reverses encodeFields: reads each field's length byte and the text after it, then steps on by
// the full field size, skipping the padding. The view must span the sum of the sizes; readRecords
// passes it one whole record at a time.
std::vector<std::string> decodeFields(std::string_view bytes, std::span<const std::size_t> sizes) {
  std::vector<std::string> values;
  std::size_t offset = 0;
  for (std::size_t size : sizes) {
    const std::size_t stated = static_cast<unsigned char>(bytes[offset]);
    const std::size_t length = std::min(stated, size - 1);  // never read past the field
    // Example: a stated length of 255 in a 26-byte field reads only the 25 bytes that follow the
    // length byte.
    values.emplace_back(bytes.substr(offset + 1, length));
    offset += size;
  }
  return values;
}

// The most records a table or translation file is read with: the tables hold a few hundred
// texts, the caption file one per control of every window.
constexpr std::size_t kMaxFileRecords = 16 * 1024;

template <class Record, class Decode>
RecordFile<Record> readRecords(const std::string& path, std::size_t recordSize, Decode decode) {
  RecordFile<Record> file;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return file;
  // The read is given kMaxFileRecords records' worth of bytes as its limit. When it fails,
  // value_or leaves the bytes empty, so no records are decoded and the status becomes Damaged.
  const auto read = readWholeFile(path, kMaxFileRecords * recordSize);
  const bool readable = read.has_value();
  const std::string bytes = read.value_or(std::string());
  // Example: a 1300-byte file read with 512-byte records gives 2 whole records; the 276 trailing
  // bytes are not decoded.
  const std::size_t whole = bytes.size() / recordSize;
  for (std::size_t r = 0; r < whole; ++r)
    file.records.push_back(decode(std::string_view(bytes).substr(r * recordSize, recordSize)));
  // Damaged when the read failed or bytes were left over, yet the records decoded before that are
  // still returned, so callers can use them.
  file.status = (readable && bytes.size() % recordSize == 0) ? FileReadStatus::Ok : FileReadStatus::Damaged;
  return file;
}

// Through a temporary file and a rename: a failed save leaves the previous translation in force.
template <class Record, class Encode>
bool writeRecords(const std::string& path, std::span<const Record> records, Encode encode) {
  std::string bytes;
  // Records are concatenated in table order; a record's position is the only link between it and
  // its table entry.
  for (const Record& r : records) bytes += encode(r);
  return writeFileAtomically(path, bytes);
}

TranslationFailureHandler& failureHandler() {
  // Empty until SetTranslationFailureHandler stores one, and kept for the life of the program.
  static TranslationFailureHandler handler;
  return handler;
}

}  // namespace

TextTables& textTables() {
  // Filled on first use so that texts read before start-up finishes are never empty.
  static TextTables tables = [] {
    TextTables t;
    // Takes the main title from the app state at the first call, and tip 0 names that title;
    // FillDefaults() rebuilds the tables later with the title then current.
    FillDefaults(t, appState().MainTitle);
    return t;
  }();
  return tables;
}

// Each lookup returns a reference into the shared tables, which a later load or FillDefaults
// overwrites in place; a caller that must keep the text copies it.
const std::string& Message(int n) { return lookUp(textTables().messages, n); }
const std::string& Caption(int n) { return lookUp(textTables().captions, n); }
const std::string& PropertyCaption(int n) { return lookUp(textTables().propertyCaptions, n); }
// Bounded by kBalloonTipCount itself because the tips are plain strings, not TextEntry records
// with a default beside them.
const std::string& BalloonTip(int n) {
  static const std::string empty;
  if (n < 0 || n >= kBalloonTipCount) return empty;
  return textTables().balloonTips[static_cast<std::size_t>(n)];
}

// Tip 0 names the program title, so it is built here and not stored; cut keeps it within
// kMaxTextLength. Other ids in range come from kBalloonTipDefaults, and ids out of range give an
// empty string.
std::string DefaultBalloonTip(int n, const std::string& title) {
  if (n == 0)
    return cut("The Device Palette\r\n\r\nInstruments supported by " + title + " listed by manufacturer." +
               "\r\n" + "\r\n" +
               "Drag-and-drop the icon of your instrument onto one the comports shown on the Connected "
               "Devices panel to which it is physically connected.");
  if (n < 0 || n >= kBalloonTipCount) return {};
  return kBalloonTipDefaults[n];
}

// Resets both current and default texts to the built-in English, so any loaded translation is lost
// until the files are loaded again.
void FillDefaults(TextTables& tables, const std::string& title) {
  fillEntries(tables.messages, kMessageDefaults);
  fillEntries(tables.captions, kCaptionDefaults);
  fillEntries(tables.propertyCaptions, kPropertyCaptionDefaults);
  for (int i = 0; i < kBalloonTipCount; ++i) tables.balloonTips[static_cast<std::size_t>(i)] = DefaultBalloonTip(i, title);
}

void FillDefaults() { FillDefaults(textTables(), appState().MainTitle); }

std::string EncodeTableRecord(const TableRecord& record) {
  // Pointers in field order, matching kTableFields entry for entry.
  const std::string* values[] = {&record.defaultText, &record.currentText};
  return encodeFields(values, kTableFields);
}

std::string EncodeTranslationRecord(const TranslationRecord& record) {
  const std::string* values[] = {&record.originalCaption, &record.newCaption, &record.componentClass,
                                 &record.ownerClass, &record.componentName};
  return encodeFields(values, kTranslationFields);
}

TableRecord DecodeTableRecord(std::string_view bytes) {
  // decodeFields returns one string per field size, so v[0] and v[1] always exist.
  auto v = decodeFields(bytes, kTableFields);
  return TableRecord{std::move(v[0]), std::move(v[1])};
}

TranslationRecord DecodeTranslationRecord(std::string_view bytes) {
  auto v = decodeFields(bytes, kTranslationFields);
  // Five strings, one per entry of kTranslationFields, in the order EncodeTranslationRecord writes
  // them.
  return TranslationRecord{std::move(v[0]), std::move(v[1]), std::move(v[2]), std::move(v[3]), std::move(v[4])};
}

RecordFile<TableRecord> ReadTableFile(const std::string& path) {
  return readRecords<TableRecord>(path, kTableRecordSize, DecodeTableRecord);
}

RecordFile<TranslationRecord> ReadTranslationFile(const std::string& path) {
  return readRecords<TranslationRecord>(path, kTranslationRecordSize, DecodeTranslationRecord);
}

bool WriteTableFile(const std::string& path, std::span<const TableRecord> records) {
  // Returns the result of the atomic write: false when the file could not be saved.
  return writeRecords(path, records, EncodeTableRecord);
}

bool WriteTranslationFile(const std::string& path, std::span<const TranslationRecord> records) {
  return writeRecords(path, records, EncodeTranslationRecord);
}

std::vector<TableRecord> TableRecords(std::span<const TextEntry> table) {
  std::vector<TableRecord> records;
  // Both texts are cut to kMaxTextLength; encodeFields then keeps at most 255 bytes of each.
  for (const TextEntry& e : table) records.push_back(TableRecord{cut(e.defaultText), cut(e.currentText)});
  return records;
}

// Balloon tips are saved as translation records: originalCaption holds the English tip built for
// `title`, newCaption the current tip, and the class and name fields stay empty. The English tip
// is rebuilt on each save because the tips table stores no default beside each tip.
std::vector<TranslationRecord> BalloonTipRecords(const BalloonTipTable& tips, const std::string& title) {
  std::vector<TranslationRecord> records;
  for (int i = 0; i < kBalloonTipCount; ++i)
    records.push_back(TranslationRecord{DefaultBalloonTip(i, title), cut(tips[static_cast<std::size_t>(i)]), {}, {}, {}});
  return records;
}

void SetTranslationFailureHandler(TranslationFailureHandler handler) { failureHandler() = std::move(handler); }

// The failure message in the current language, a blank line, then the path.
std::string TranslationFailureText(const std::string& path) { return Message(MessageId::TranslationFileFailed) + "\r\n\r\n" + path; }

void ReportTranslationFailure(const std::string& path) {
  // Without a handler the failure passes silently; the load that failed still returns false.
  if (failureHandler()) failureHandler()(TranslationFailureText(path));
}

bool LoadTableFile(const std::string& path, std::span<TextEntry> table) {
  // Copies currentText of the leading records into the table by position and never touches
  // defaultText. Example: a file of 40 records loaded into the 75 messages translates entries 0 to
  // 39 and resets 40 to 74 to their defaults.
  const RecordFile<TableRecord> file = ReadTableFile(path);
  const std::size_t loaded = std::min(file.records.size(), table.size());
  for (std::size_t r = 0; r < loaded; ++r) table[r].currentText = file.records[r].currentText;
  // On a damaged file the entries copied from its whole records stay, entries past them keep
  // whatever text they had, and false is returned.
  if (file.status == FileReadStatus::Damaged) {
    ReportTranslationFailure(path);
    return false;
  }
  // A missing or short file leaves the English text in force where it has nothing to say.
  for (std::size_t r = loaded; r < table.size(); ++r) table[r].currentText = table[r].defaultText;
  return true;
}

bool LoadBalloonTipFile(const std::string& path, BalloonTipTable& tips) {
  const RecordFile<TranslationRecord> file = ReadTranslationFile(path);
  const std::size_t loaded = std::min(file.records.size(), tips.size());
  for (std::size_t r = 0; r < loaded; ++r) {
    const std::string& text = file.records[r].newCaption;
    // Keeps the text up to its first zero byte; with none, find gives npos and the whole text is
    // kept.
    tips[r] = text.substr(0, text.find('\0'));
  }
  // Unlike LoadTableFile, tips past the file's last record are not reset to their defaults in
  // either outcome; they keep their current text.
  if (file.status == FileReadStatus::Damaged) {
    ReportTranslationFailure(path);
    return false;
  }
  return true;
}

bool LoadCaptionTable() { return LoadTableFile(readPath(kCaptionFile), textTables().captions); }
bool LoadPropertyCaptionTable() { return LoadTableFile(readPath(kPropertyCaptionFile), textTables().propertyCaptions); }
bool LoadMessageTable() { return LoadTableFile(readPath(kMessageFile), textTables().messages); }
bool LoadBalloonTipTable() { return LoadBalloonTipFile(readPath(kBalloonTipFile), textTables().balloonTips); }

// Loads three of the four tables; the caption table is loaded on its own by LoadCaptionTable. The
// results are dropped here, as a damaged file has already been reported through the handler.
void LoadTranslationTables() {
  LoadPropertyCaptionTable();
  LoadMessageTable();
  LoadBalloonTipTable();
}

// Each save returns false when the write fails; the tables in memory stay as they are.
bool SaveMessageTable() { return WriteTableFile(writePath(kMessageFile), TableRecords(textTables().messages)); }
bool SaveCaptionTable() { return WriteTableFile(writePath(kCaptionFile), TableRecords(textTables().captions)); }
bool SavePropertyCaptionTable() {
  return WriteTableFile(writePath(kPropertyCaptionFile), TableRecords(textTables().propertyCaptions));
}
bool SaveBalloonTipTable() {
  // Uses the current main title, so the English tips saved beside the translations match what
  // DefaultBalloonTip builds now.
  return WriteTranslationFile(writePath(kBalloonTipFile), BalloonTipRecords(textTables().balloonTips, appState().MainTitle));
}

}  // namespace vantrel
