#include "datalogger/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Appends `bytes` with one write, so that a crash leaves the file as it was or with the whole
// text. Should the disk take only part of it (full, failing), the file is cut back to its earlier
// length: no half line stays behind. A pipe or device in the file's place is refused without
// waiting on it. Returns the errno of a failure, or 0.
int appendWhole(const std::string& fileName, std::string_view bytes) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return errno ? errno : EIO;
  int error = 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0) error = errno ? errno : EIO;
  else if (!S_ISREG(info.st_mode)) error = EINVAL;
  std::size_t written = 0;
  while (error == 0 && written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 && errno ? errno : EIO;
    else written += static_cast<std::size_t>(n);
  }
  if (error != 0 && written > 0) (void)::ftruncate(fd, info.st_size);
  if (::close(fd) != 0 && error == 0) error = errno ? errno : EIO;
  return error;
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
  addField(line, longTimeText(now));
  addField(line, shortDateText(now));
  for (const ScanRow& row : rows) {
    addField(line, row.label);
    addField(line, row.value);
    addField(line, row.units);
    addField(line, row.timeAcquired);
  }
  line += padField(uncorrectedStandard);
  line += kLineEnd;
  return line;
}

std::string appendStoreFileLine(const std::string& fileName, double now,
                                const std::vector<ScanRow>& rows,
                                const std::string& uncorrectedStandard) {
  // A new file gets its heading in the same write as its first line.
  std::error_code ec;
  std::string bytes = std::filesystem::exists(fileName, ec) ? std::string() : storeFileHeading(rows.size());
  bytes += storeFileLine(now, rows, uncorrectedStandard);
  if (int error = appendWhole(fileName, bytes)) return failure(fileName, error);
  return {};
}

}  // namespace vantrel
