#include "viewer/ctd_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "base/file_io.h"
#include "datalogger/channel_record_io.h"

namespace vantrel {

namespace {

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

// The offset and spread flags and the reading status of entry 0 lie at the same places in both
// layouts; one read per record fetches them.
constexpr std::size_t kOffsetFlag = 840, kSpreadFlag = 860, kStatus = 1300;
constexpr std::size_t kJudgementSpan = kStatus + 4 - kOffsetFlag;

std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(value);
}

}  // namespace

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
  const std::size_t span = std::max({at.referenceMean, at.channelMean, at.setpoint}) + kRecordTextWidth + 1 - first;
  file.summaries_.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::string bytes = readAt(fd.get(), k * at.size + first, span);
    const std::string judged = readAt(fd.get(), k * at.size + kOffsetFlag, kJudgementSpan);
    if (bytes.size() < span || judged.size() < kJudgementSpan) {  // the file shrank while being read
      file.trailingBytes_ = 0;
      break;
    }
    file.summaries_.push_back({recordTextAt(bytes, at.setpoint - first), recordTextAt(bytes, at.channelMean - first),
                               recordTextAt(bytes, at.referenceMean - first), int32At(judged, kStatus - kOffsetFlag),
                               judged[kSpreadFlag - kOffsetFlag] != 0, judged[0] != 0});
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
