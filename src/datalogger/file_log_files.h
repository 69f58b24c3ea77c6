#pragma once
// The log files on disk: the text store-file, the temperature-data files, the comparison file and
// the event log, each opened for one write and closed at once.
#include "datalogger/log_files.h"

namespace vantrel {

class FileLogFiles final : public LogFiles {
 public:
  bool exists(const std::string& path) const override;
  std::optional<std::string> appendStoreLine(const std::string& path,
                                             const StoreLine& line) override;
  std::optional<std::string> appendRecord(const std::string& path,
                                          const ChannelRecord& record) override;
  void appendComparisonLine(const std::string& path, const ComparisonInput& input) override;
  std::optional<std::string> appendEventLine(const std::string& path, const std::string& line) override;
};

}  // namespace vantrel
