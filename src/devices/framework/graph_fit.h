#pragma once
// The range a device graph keeps until the user chooses one: it fits the readings the history
// holds, on round grid steps, with the decimals those steps need. A fixed 0 to 100 with one
// decimal would show a 25 degree bath as a flat line and label every grid line of a narrow range
// alike.
#include <optional>

#include "devices/framework/trend_graph.h"

namespace vantrel {

// The smallest range drawn around steady readings.
inline constexpr double kNarrowestGraphRange = 0.1;

// A range holding every reading of `history` (invalid-reading marks and empty slots left out)
// with a margin, ten equal grid steps of 1, 2, 2.5 or 5 times a power of ten, and the decimals
// (1 to 5) that tell neighbouring grid labels apart. Nothing when the history holds no reading.
std::optional<GraphScale> fitGraphScale(const TrendHistory& history);

// Whether every reading of `history` lies inside `scale` (true when there is none).
bool readingsInside(const TrendHistory& history, const GraphScale& scale);

}  // namespace vantrel
