#include "calibration/fit_pairs.h"

#include "viewer/ctd_file.h"

namespace vantrel {

double ReadingSpread::halfDigit() const { return 0; }
std::string SkipReasonText(SkipReason) { return {}; }
std::size_t FitPairs::usedCount() const { return 0; }
std::vector<const FitPoint*> FitPairs::usedPoints() const { return {}; }
std::vector<std::string> FitPairs::leftOutLines() const { return {}; }
FitPairs ReadFitPairs(const CtdFile&) { return {}; }
FitPairs ReadFitPairs(const std::string&) { return {}; }
FitPoint FitPointOf(const ChannelRecord&, std::size_t) { return {}; }
ReadingSpread SpreadOf(const ChannelRecord::Texts&, const std::array<std::int32_t, ChannelRecord::kEntries>&, int,
                       const std::string&) {
  return {};
}

}  // namespace vantrel
