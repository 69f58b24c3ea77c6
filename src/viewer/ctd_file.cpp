#include "viewer/ctd_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <system_error>

#include "app/file_io.h"
#include "datalogger/channel_record_io.h"

namespace vantrel {

namespace {

// Where the fields used to recognise and summarise a record lie in each layout.
struct LayoutPlaces {
  std::size_t size;
  std::size_t referenceMean;  // entry 0 of each array
  std::size_t channelMean;
  std::size_t setpoint;
  std::size_t label;
  std::size_t meanCount;
  std::size_t deviceType;
  std::size_t timeStamp;
};

constexpr LayoutPlaces kCurrent{kChannelRecordSize, 3336, 3756, 4176, 7146, 7167, 9732, 9968};
constexpr LayoutPlaces kEarlier{kOldChannelRecordSize, 1380, 1800, 2220, 2640, 2661, 5228, 5464};

const LayoutPlaces& placesOf(RecordLayout layout) { return layout == RecordLayout::Current ? kCurrent : kEarlier; }

constexpr std::size_t kTextWidth = 20;  // the summary and recognition texts are string[20]

std::string textAt(std::string_view bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(bytes[offset]), kTextWidth);
  n = std::min(n, bytes.size() - offset - 1);
  return std::string(bytes.substr(offset + 1, n));
}

std::uint64_t leAt(std::string_view bytes, std::size_t offset, int count) {
  std::uint64_t v = 0;
  for (int i = 0; i < count; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return v;
}

// How much the first record, read in `layout`, looks like a record this program writes: a time
// stamp between 1900 and 9999, a mean count of 1 to 20, a label of printable characters, a known
// device type. Zeros, which both readings of most places give, score nothing.
int plausibility(std::string_view head, RecordLayout layout) {
  const LayoutPlaces& at = placesOf(layout);
  if (head.size() < at.size) return -100;
  int score = 0;
  const double stamp = std::bit_cast<double>(leAt(head, at.timeStamp, 8));
  if (std::isfinite(stamp) && stamp >= 1 && stamp < 2958466) score += 2;
  else if (stamp != 0) score -= 2;

  const auto countLength = static_cast<unsigned char>(head[at.meanCount]);
  const std::string count = textAt(head, at.meanCount);
  if (countLength > kTextWidth) score -= 2;
  else if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos && count.size() <= 2 &&
           std::stoi(count) >= 1 && std::stoi(count) <= 20)
    score += 2;
  else if (!count.empty()) score -= 1;

  const auto labelLength = static_cast<unsigned char>(head[at.label]);
  const std::string label = textAt(head, at.label);
  bool printable = true;
  for (char c : label) printable = printable && static_cast<unsigned char>(c) >= 0x20;
  if (labelLength > kTextWidth || !printable) score -= 2;
  else if (!label.empty()) score += 1;

  const auto deviceType = static_cast<std::int32_t>(static_cast<std::uint32_t>(leAt(head, at.deviceType, 4)));
  if ((deviceType >= 1 && deviceType <= 11) || deviceType == 100) score += 1;
  else if (deviceType != 0) score -= 2;
  return score;
}

// A record the program writes scores at least this: even a blank one names no device (type 100).
constexpr int kTrustedScore = 1;

std::string systemText(int error) { return std::generic_category().message(error); }

// Reads up to `count` bytes at `offset`; fewer at the end of the file or on an error (then
// `error`, when given, receives its errno).
std::string readAt(int fd, std::uint64_t offset, std::size_t count, int* error = nullptr) {
  std::string buffer(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, buffer.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && error) *error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  buffer.resize(got);
  return buffer;
}

// Opened without waiting: a pipe in the file's place would otherwise wait for a writer.
int openForReading(const std::string& fileName) { return ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

}  // namespace

RecordLayout chooseLayout(std::uint64_t size, std::string_view head) {
  const int current = plausibility(head, RecordLayout::Current);
  const int earlier = plausibility(head, RecordLayout::Earlier);
  const RecordLayout byContent = earlier > current ? RecordLayout::Earlier : RecordLayout::Current;
  const bool fitsCurrent = size % kChannelRecordSize == 0;
  const bool fitsEarlier = size % kOldChannelRecordSize == 0;
  if (fitsCurrent == fitsEarlier) return byContent;
  // A torn file may happen to end on a whole number of the other layout's records: the size
  // decides only when the content does not read better, and as a record, in the other layout.
  const RecordLayout bySize = fitsCurrent ? RecordLayout::Current : RecordLayout::Earlier;
  const int sized = fitsCurrent ? current : earlier;
  const int other = fitsCurrent ? earlier : current;
  return other > sized && other >= kTrustedScore ? byContent : bySize;
}

bool looksWritten(std::string_view head, RecordLayout layout) { return plausibility(head, layout) >= kTrustedScore; }

std::size_t CtdFile::recordSize() const { return placesOf(layout_).size; }

CtdFile CtdFile::open(const std::string& fileName) {
  CtdFile file;
  file.fileName_ = fileName;
  FileDescriptor fd(openForReading(fileName));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    file.problem_ = "Cannot read the temperature-data file " + fileName + ": " + systemText(errno);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    file.problem_ = "Cannot read the temperature-data file " + fileName + ": it is not a file.";
    return file;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > kMaxCtdFileSize) {
    file.problem_ = "Cannot read the temperature-data file " + fileName + ": it is too large (" +
                    std::to_string(size) + " bytes, at most " + std::to_string(kMaxCtdFileSize) + ").";
    return file;
  }
  // Files of the system state no size: one that fails when read is not taken for an empty one.
  int readError = 0;
  const std::string head = readAt(fd.get(), 0, kChannelRecordSize, &readError);
  if (readError != 0) {
    file.problem_ = "Cannot read the temperature-data file " + fileName + ": " + systemText(readError);
    return file;
  }
  file.layout_ = chooseLayout(size, head);
  const LayoutPlaces& at = placesOf(file.layout_);
  const std::uint64_t count = size / at.size;
  if (count > 0 && !looksWritten(head, file.layout_)) {
    file.problem_ = "Cannot trust the temperature-data file " + fileName +
                    ": its first record is not one this program writes.";
    return file;
  }
  file.readable_ = true;
  file.trailingBytes_ = size % at.size;
  // The three summary texts lie together; one read per record fetches them.
  const std::size_t first = at.referenceMean;
  const std::size_t span = std::max({at.referenceMean, at.channelMean, at.setpoint}) + kTextWidth + 1 - first;
  file.summaries_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::string bytes = readAt(fd.get(), k * at.size + first, span);
    if (bytes.size() < span) {  // the file shrank while being read
      file.trailingBytes_ = 0;
      break;
    }
    file.summaries_.push_back({textAt(bytes, at.setpoint - first), textAt(bytes, at.channelMean - first),
                               textAt(bytes, at.referenceMean - first)});
  }
  if (file.trailingBytes_ > 0)
    file.problem_ = "The last " + std::to_string(file.trailingBytes_) + " bytes of " + fileName +
                    " do not make a whole record and are not shown; the " + std::to_string(file.summaries_.size()) +
                    " whole records before them are.";
  return file;
}

std::optional<ChannelRecord> CtdFile::record(std::size_t k) const {
  if (!readable_ || k >= summaries_.size()) return std::nullopt;
  FileDescriptor fd(openForReading(fileName_));
  if (fd.get() < 0) return std::nullopt;
  const std::size_t size = recordSize();
  const std::string bytes = readAt(fd.get(), static_cast<std::uint64_t>(k) * size, size);
  if (bytes.size() < size) return std::nullopt;
  return layout_ == RecordLayout::Current ? decodeChannelRecord(bytes) : decodeOldChannelRecord(bytes);
}

}  // namespace vantrel
