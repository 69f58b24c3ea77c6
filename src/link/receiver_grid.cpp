/*
 * Holds the received rows and this receiver's marks, and remembers when text last arrived. receive
 * refreshes the rows and ends any silence, and checkSilence overwrites column 1 with the invalid
 * value only once for each silence.
 */
#include "link/receiver_grid.h"

namespace vantrel {

ReceiverGrid::ReceiverGrid(std::int64_t nowMs)
    : grid_(2, std::vector<std::string>(kReceiverColumns)), lastHeardMs_(nowMs) {
  grid_[1][kReceiverMarkColumn] = "TRUE";
}

void ReceiverGrid::receive(std::string_view area, std::int64_t nowMs) {
  ReceiveLinkText(area, grid_);
  lastHeardMs_ = nowMs;
  silent_ = false;
}

bool ReceiverGrid::checkSilence(std::int64_t nowMs) {
  // With lastHeardMs_ at 1000, a check at 5999 does nothing, while one at 6000 marks the values
  // invalid. Later checks return false until the next receive.
  if (silent_ || nowMs - lastHeardMs_ < kLinkSilenceMs) return false;
  silent_ = true;
  for (std::size_t r = 1; r < grid_.size(); ++r) grid_[r][1] = kLinkInvalidValue;
  return true;
}

void ReceiverGrid::toggleMark(int row) {
  if (row < 1 || row >= rowCount()) return;
  std::string& mark = grid_[row][kReceiverMarkColumn];
  mark = mark.empty() ? "TRUE" : "";
}

bool ReceiverGrid::marked(int row) const {
  return row >= 1 && row < rowCount() && !grid_[row][kReceiverMarkColumn].empty();
}

}  // namespace vantrel
