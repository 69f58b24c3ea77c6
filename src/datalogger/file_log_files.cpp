#include "datalogger/file_log_files.h"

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

}  // namespace vantrel
