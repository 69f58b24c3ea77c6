#pragma once
// The datalogger's files, with a note of every record and comparison line that could not be
// written. The datalogger goes on after a failed write (as its window does); the command that
// ran it must still end saying which files lack what.
#include <map>
#include <string>
#include <vector>

#include "datalogger/file_log_files.h"

namespace vantrel::cli {

class TallyingLogFiles final : public LogFiles {
 public:
  bool exists(const std::string& path) const override { return files_.exists(path); }
  std::optional<std::string> appendStoreLine(const std::string& path, const StoreLine& line) override;
  std::optional<std::string> appendRecord(const std::string& path, const ChannelRecord& record) override;
  void appendComparisonLine(const std::string& path, const ComparisonInput& input) override;
  // The event log's lines are kept and retried by the log itself, as the store-file's are.
  std::optional<std::string> appendEventLine(const std::string& path, const std::string& line) override {
    return files_.appendEventLine(path, line);
  }

  // The store-file's lines are kept and retried by the datalogger: it says how many are still
  // waiting, `unwrittenStoreLines` of them. One text per file that lacks anything, e.g.
  // "run.txt lacks 3 lines".
  std::vector<std::string> shortfalls(std::size_t unwrittenStoreLines) const;

 private:
  FileLogFiles files_;
  std::string storePath_;
  std::map<std::string, int> missingRecords_;
  std::map<std::string, int> missingComparisonLines_;
};

}  // namespace vantrel::cli
