#include "datalogger/record_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vantrel {

namespace {

constexpr LayoutPlaces kCurrent{kChannelRecordSize, 3336, 3756, 4176, 7146, 7167, 9732, 9968};
constexpr LayoutPlaces kEarlier{kOldChannelRecordSize, 1380, 1800, 2220, 2640, 2661, 5228, 5464};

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
  const std::string count = recordTextAt(head, at.meanCount);
  if (countLength > kRecordTextWidth) score -= 2;
  else if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos && count.size() <= 2 &&
           std::stoi(count) >= 1 && std::stoi(count) <= 20)
    score += 2;
  else if (!count.empty()) score -= 1;

  const auto labelLength = static_cast<unsigned char>(head[at.label]);
  const std::string label = recordTextAt(head, at.label);
  bool printable = true;
  for (char c : label) printable = printable && static_cast<unsigned char>(c) >= 0x20;
  if (labelLength > kRecordTextWidth || !printable) score -= 2;
  else if (!label.empty()) score += 1;

  const auto deviceType = static_cast<std::int32_t>(static_cast<std::uint32_t>(leAt(head, at.deviceType, 4)));
  if ((deviceType >= 1 && deviceType <= 11) || deviceType == 100) score += 1;
  else if (deviceType != 0) score -= 2;
  return score;
}

// A record the program writes scores at least this: even a blank one names no device (type 100).
constexpr int kTrustedScore = 1;

}  // namespace

const LayoutPlaces& placesOf(RecordLayout layout) { return layout == RecordLayout::Current ? kCurrent : kEarlier; }

std::string recordTextAt(std::string_view bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(bytes[offset]), kRecordTextWidth);
  n = std::min(n, bytes.size() - offset - 1);
  return std::string(bytes.substr(offset + 1, n));
}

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

}  // namespace vantrel
