#pragma once
// A temperature-data file (".ctd") opened for viewing: a plain sequence of channel records, one
// per test point, in the current 10064-byte layout or the earlier 5560-byte one. Opening reads
// only what the summary shows (set-point, channel mean and reference mean of each test point);
// a whole record is read when it is asked for, so a file of years of records opens at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datalogger/channel_record.h"
#include "datalogger/record_layout.h"

namespace vantrel {

// The largest file opened: a record per test point, far more points than a channel is ever
// calibrated at. The summaries of a larger one would not fit in memory.
inline constexpr std::uint64_t kMaxCtdFileSize = 100000 * std::uint64_t(kChannelRecordSize);

// The summary of one test point (entry 0 of each array): its means and what the test judged of
// its last scan.
struct TestPointSummary {
  std::string setpoint;
  std::string channelMean;
  std::string referenceMean;
  std::int32_t status = kStatusEmpty;
  bool spreadOk = false, offsetOk = false;
};

class CtdFile {
 public:
  // Never throws; a file that cannot be read or trusted gives an empty CtdFile with problem() set.
  static CtdFile open(const std::string& fileName);

  const std::string& fileName() const { return fileName_; }
  // False when the file could not be read at all.
  bool readable() const { return readable_; }
  RecordLayout layout() const { return layout_; }
  std::size_t recordSize() const;
  std::size_t recordCount() const { return summaries_.size(); }
  // Bytes after the last whole record (a torn record or a file of the wrong size).
  std::uint64_t trailingBytes() const { return trailingBytes_; }
  const std::vector<TestPointSummary>& summaries() const { return summaries_; }
  // Empty when every byte of the file was read; otherwise what was not, naming the file.
  const std::string& problem() const { return problem_; }

  // Record k (from 0, in file order) in the current layout, read from the file now; nothing when
  // k is out of range or the file can no longer be read.
  std::optional<ChannelRecord> record(std::size_t k) const;

 private:
  std::string fileName_;
  bool readable_ = false;
  RecordLayout layout_ = RecordLayout::Current;
  std::uint64_t trailingBytes_ = 0;
  std::vector<TestPointSummary> summaries_;
  std::string problem_;
};

}  // namespace vantrel
