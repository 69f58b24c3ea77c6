/*
 * Wraps the plain log files and counts, per path, each record and comparison line that failed to
 * be written. Store and event lines pass straight through. The store path is remembered so that
 * the datalogger's count of waiting lines can be named. shortfalls turns the counts into texts
 * such as "a.ctd lacks 1 record".
 */
#include "cli/write_tally.h"

namespace vantrel::cli {

namespace {

std::string lacks(const std::string& path, std::size_t count, const char* what) {
  // The noun gets an "s" unless the count is exactly 1.
  return path + " lacks " + std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

std::optional<std::string> TallyingLogFiles::appendStoreLine(const std::string& path, const StoreLine& line) {
  // Remembered before the write, so a store-file whose very first line fails is still named.
  storePath_ = path;
  return files_.appendStoreLine(path, line);
}

std::optional<std::string> TallyingLogFiles::appendRecord(const std::string& path, const ChannelRecord& record) {
  auto error = files_.appendRecord(path, record);
  if (error) ++missingRecords_[path];
  return error;
}

void TallyingLogFiles::appendComparisonLine(const std::string& path, const ComparisonInput& input) {
  // Called directly: the plain files ignore this file's failures, the tally must not.
  if (!::vantrel::appendComparisonLine(path, input)) ++missingComparisonLines_[path];
}

std::vector<std::string> TallyingLogFiles::shortfalls(std::size_t unwrittenStoreLines) const {
  std::vector<std::string> texts;
  if (unwrittenStoreLines > 0) texts.push_back(lacks(storePath_, unwrittenStoreLines, "line"));
  for (const auto& [path, count] : missingRecords_) texts.push_back(lacks(path, static_cast<std::size_t>(count), "record"));
  for (const auto& [path, count] : missingComparisonLines_)
    texts.push_back(lacks(path, static_cast<std::size_t>(count), "line"));
  return texts;
}

}  // namespace vantrel::cli
