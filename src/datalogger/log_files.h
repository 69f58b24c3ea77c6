#pragma once
// The files the logging cycle writes, behind one interface so that the cycle can be driven
// without a disk (tests, benchmarks) and so that one failing file never stops the others.
#include <optional>
#include <string>
#include <vector>

#include "datalogger/channel_record.h"
#include "datalogger/comparison_file.h"
#include "datalogger/store_file.h"

namespace vantrel {

// One line of the text store-file: taken at `now` (wall time), columns 0 to 3 of every data row
// of the "Last Scan" table, and the uncorrected standard text.
struct StoreLine {
  double now = 0;
  std::vector<ScanRow> rows;
  std::string rawStandard;
};

class LogFiles {
 public:
  virtual ~LogFiles() = default;
  virtual bool exists(const std::string& path) const = 0;
  // Appends one line to a text store-file, writing the heading line first when the file is new.
  // Returns the reason when the file could not be written.
  virtual std::optional<std::string> appendStoreLine(const std::string& path,
                                                     const StoreLine& line) = 0;
  // Appends one 10064-byte record to a temperature-data file (created when missing).
  virtual std::optional<std::string> appendRecord(const std::string& path,
                                                  const ChannelRecord& record) = 0;
  // Appends one line to the comparison file (headings first when new). Failures are ignored.
  virtual void appendComparisonLine(const std::string& path, const ComparisonInput& input) = 0;
  // Appends one line (UTF-8, with its '\n') to the run's event log, created when missing.
  // Returns the reason when it could not be written. Files that keep no event log (benchmarks,
  // tests of other things) leave it to this default, which keeps nothing.
  virtual std::optional<std::string> appendEventLine(const std::string& path, const std::string& line) {
    return std::nullopt;
  }
};

}  // namespace vantrel
