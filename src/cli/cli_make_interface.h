#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// Writes an interface file placing DEVICE on PORT for every "PORT=DEVICE" pair (no settings), so
// that a laboratory set-up or the demo can be scripted.
int runMakeInterface(const std::string& path, const std::vector<std::string>& placements);

}  // namespace vantrel::cli
