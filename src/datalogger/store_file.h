#pragma once
// The text store-file: one tab-delimited line per scan, 8-bit text, CR LF. Every field is padded
// with blanks to 20 characters (longer texts are written whole).
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// One data row of the "Last Scan" table as the store-file needs it (columns 0 to 3).
struct ScanRow {
  std::string label;
  std::string value;
  std::string units;
  std::string timeAcquired;
};

// `base` + ".txt", unless `base` already contains ".txt" (then `base` itself).
std::string storeFileName(const std::string& base);

// A text extended with blanks to 20 characters; a longer one unchanged.
std::string padField(std::string_view text);

// The heading line, CR LF included: "Time Logged", "Date Logged", then the four "Last Scan"
// column headings once per row, then "Raw Standard".
std::string storeFileHeading(std::size_t rowCount);

// The line of one scan taken at `now` (long time format, short date format), CR LF included.
std::string storeFileLine(double now, const std::vector<ScanRow>& rows,
                          const std::string& uncorrectedStandard);

// Appends the scan's line, preceded by the heading when the file does not exist yet, in one
// write: a crash leaves every earlier line whole and never half a line. Returns an empty string
// on success, otherwise a message naming the file; what the file already held is untouched.
std::string appendStoreFileLine(const std::string& fileName, double now,
                                const std::vector<ScanRow>& rows,
                                const std::string& uncorrectedStandard);

}  // namespace vantrel
