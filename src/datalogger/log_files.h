#pragma once
// The files the logging cycle writes, behind one interface so that the cycle can be driven
// without a disk (tests, benchmarks) and so that one failing file never stops the others.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "datalogger/channel_record.h"

namespace vantrel {

// One line of the text store-file: log time and date, columns 0 to 3 ("Channel", "Value",
// "Units", "Time Acquired") of every data row of the "Last Scan" table, and the uncorrected
// standard text.
struct StoreLine {
  std::string time;
  std::string date;
  std::vector<std::array<std::string, 4>> rows;
  std::string rawStandard;
};

// One line of the multi-channel comparison file, as raw texts; the writer converts and lays it
// out (and abandons it silently when a text is not a number).
struct ComparisonLine {
  struct Channel {
    std::string serial;       // "?" when the channel's unit has no row
    std::string channelMean;  // channel mean entry 0
  };
  std::string setpoint;       // set-point entry 0 of the first record
  std::string referenceMean;  // reference mean entry 0 of the first record
  std::vector<Channel> channels;  // records taking part, k = index + 1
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
  virtual void appendComparisonLine(const std::string& path, const ComparisonLine& line) = 0;
};

}  // namespace vantrel
