#pragma once
// "ReferenceCoeffs.txt": the "Reference Standard" page kept as 13 text lines, each ending CR LF.
// Lines 1 ... 4 are the coefficients (A ... D, or the ITS-90 above-TP a ... d), line 5 the
// conversion (0 curve-fit, 1 ... 8 thermocouple types B ... T, 9 ITS-90), line 7 the output
// units, line 8 "1" when a conversion is on, line 9 the serial number, lines 10 ... 13 the
// ITS-90 "W Al", "Rwtp" and below-TP a, b. Coefficient texts are stored as typed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datalogger/reference_correction.h"

namespace vantrel {

inline constexpr const char* kReferenceCoeffsFileName = "ReferenceCoeffs.txt";
inline constexpr std::size_t kReferenceCoeffsLineCount = 13;

// The 13 lines (without line ends) for the option chosen on the page.
std::array<std::string, kReferenceCoeffsLineCount> ReferenceCoeffsLines(const ReferenceStandard& page);
// The file's bytes: the 13 lines, each followed by CR LF.
std::string EncodeReferenceCoeffs(const ReferenceStandard& page);

struct ReferenceCoeffsLoad {
  ReferenceStandard standard;         // the page and loaded coefficients after loading
  std::vector<std::string> messages;  // information boxes to show, one per fault, in order
  bool damaged = false;               // too short or unreadable: the defaults were kept
  bool created = false;               // the file was missing and has been written afresh
};

// The first 13 lines of a file's text, without their line ends (fewer when the text is short).
std::vector<std::string> ReferenceCoeffsFileLines(std::string_view text);

// The page after reading a file's text: the option, its fields and A ... D. A coefficient line
// that is not a number loads 0 (A, B, D) or 1 (C) and reports "Invalid Coefficient A" ... "D";
// a file of fewer than 13 lines keeps every default (no correction) and reports message 23.
ReferenceCoeffsLoad DecodeReferenceCoeffs(std::string_view text);

// The OK check: the message of the first field of the chosen option that is not a number, in
// the order the page checks them, or nullopt when all convert.
std::optional<std::string> CheckReferenceFields(const ReferenceStandard& page);

// Loads `path`. A missing file is written with no correction and nothing is reported; an
// unreadable one keeps the defaults and reports message 23.
ReferenceCoeffsLoad LoadReferenceCoeffs(const std::string& path);

struct ReferenceCoeffsSave {
  bool saved = false;
  std::optional<std::string> message;  // the failed check's text, or why the file was not written
  ReferenceCoeffsLoad reloaded;        // the file read back (after a save only)
};

// OK: checks the chosen option's fields, writes the file (replacing it whole) and reads it back.
ReferenceCoeffsSave SaveReferenceCoeffs(const std::string& path, const ReferenceStandard& page);

// What a page (or a file read into one) holds, for a confirmation or a question: the option and
// its coefficients as stored, and the serial number. One line per part, joined by "\r\n".
std::string DescribeReferenceStandard(const ReferenceStandard& page);

// The same in the program's folder (readPath/writePath of "ReferenceCoeffs.txt").
ReferenceCoeffsLoad LoadReferenceCoeffs();
ReferenceCoeffsSave SaveReferenceCoeffs(const ReferenceStandard& page);
// The file the datalogger saves its page to (and reads it from, once written there).
std::string ReferenceCoeffsPath();

}  // namespace vantrel
