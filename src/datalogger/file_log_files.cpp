#include "datalogger/file_log_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "datalogger/channel_record_io.h"

namespace vantrel {

namespace {

std::optional<std::string> failure(std::string message) {
  if (message.empty()) return std::nullopt;
  return message;
}

}  // namespace

bool FileLogFiles::exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::optional<std::string> FileLogFiles::appendStoreLine(const std::string& path,
                                                         const StoreLine& line) {
  return failure(appendStoreFileLine(path, line.now, line.rows, line.rawStandard));
}

std::optional<std::string> FileLogFiles::appendRecord(const std::string& path,
                                                      const ChannelRecord& record) {
  return failure(appendChannelRecord(path, record));
}

void FileLogFiles::appendComparisonLine(const std::string& path, const ComparisonInput& input) {
  ::vantrel::appendComparisonLine(path, input);  // failures are ignored
}

// A line either reaches the disk whole or the caller hears why not; a half line left by a full
// disk is cut off again so that the next event starts a line of its own.
std::optional<std::string> FileLogFiles::appendEventLine(const std::string& path, const std::string& line) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return path + ": " + std::strerror(errno);
  std::fseek(file, 0, SEEK_END);
  const long before = std::ftell(file);
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fflush(file) == 0;
  const int error = errno;
  if (!written && before >= 0) {
    std::error_code ec;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(before), ec);
  }
  if (std::fclose(file) != 0 && written) return path + ": " + std::strerror(errno);
  if (!written) return path + ": " + std::strerror(error);
  return std::nullopt;
}

}  // namespace vantrel
