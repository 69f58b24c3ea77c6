#include "datalogger/store_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/text_tables.h"
#include "devices/framework/date_time.h"

namespace vantrel {

namespace {

constexpr std::size_t kFieldWidth = 20;
constexpr const char* kLineEnd = "\r\n";

// Caption numbers of the "Last Scan" columns 0 to 3.
constexpr int kScanColumnCaptions[] = {54, 55, 56, 57};

void addField(std::string& line, std::string_view text) {
  line += padField(text);
  line += '\t';
}

std::string failure(const std::string& fileName, int error) {
  return "Cannot write the store-file " + fileName + ": " + std::generic_category().message(error);
}

// Opens, writes each part and flushes it, closes. Returns the errno of the first failure, or 0.
int writeParts(const std::string& fileName, const char* mode, const std::vector<std::string>& parts) {
  std::FILE* file = std::fopen(fileName.c_str(), mode);
  if (!file) return errno ? errno : EIO;
  int error = 0;
  for (const std::string& part : parts) {
    if (std::fwrite(part.data(), 1, part.size(), file) != part.size() || std::fflush(file) != 0) {
      error = errno ? errno : EIO;
      break;
    }
  }
  if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
  return error;
}

// The line as its separately written parts: every padded field with its tab, then the last
// field and CR LF.
std::vector<std::string> lineParts(double now, const std::vector<ScanRow>& rows,
                                   const std::string& uncorrectedStandard) {
  std::vector<std::string> parts;
  auto field = [&](std::string_view text) {
    std::string part;
    addField(part, text);
    parts.push_back(std::move(part));
  };
  field(longTimeText(now));
  field(shortDateText(now));
  for (const ScanRow& row : rows) {
    field(row.label);
    field(row.value);
    field(row.units);
    field(row.timeAcquired);
  }
  parts.push_back(padField(uncorrectedStandard) + kLineEnd);
  return parts;
}

}  // namespace

std::string storeFileName(const std::string& base) {
  if (base.find(".txt") != std::string::npos) return base;
  return base + ".txt";
}

std::string padField(std::string_view text) {
  std::string out(text);
  if (out.size() < kFieldWidth) out.append(kFieldWidth - out.size(), ' ');
  return out;
}

std::string storeFileHeading(std::size_t rowCount) {
  std::string line;
  addField(line, "Time Logged");
  addField(line, "Date Logged");
  for (std::size_t r = 0; r < rowCount; ++r)
    for (int caption : kScanColumnCaptions) addField(line, Caption(caption));
  line += padField("Raw Standard");
  line += kLineEnd;
  return line;
}

std::string storeFileLine(double now, const std::vector<ScanRow>& rows,
                          const std::string& uncorrectedStandard) {
  std::string line;
  for (const std::string& part : lineParts(now, rows, uncorrectedStandard)) line += part;
  return line;
}

std::string appendStoreFileLine(const std::string& fileName, double now,
                                const std::vector<ScanRow>& rows,
                                const std::string& uncorrectedStandard) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) {
    if (int error = writeParts(fileName, "wb", {storeFileHeading(rows.size())})) return failure(fileName, error);
  }
  if (int error = writeParts(fileName, "ab", lineParts(now, rows, uncorrectedStandard)))
    return failure(fileName, error);
  return {};
}

}  // namespace vantrel
