/*
 * Adapts a link receiver window to ChannelSource by reading its title, device number and grid.
 */
#include "datalogger/qt/receiver_channel_source.h"

#include "link/qt/receiver_window.h"

namespace vantrel {

int ReceiverChannelSource::deviceNumber() const { return window_.deviceNumber(); }

std::string ReceiverChannelSource::caption() const { return window_.windowTitle().toLatin1().toStdString(); }

const std::vector<ChannelRow>& ReceiverChannelSource::rows() const {
  // rows_ is rebuilt on each call, so a reference from an earlier call sees the newest rows.
  rows_.clear();
  const LinkGrid& grid = window_.rows();
  for (std::size_t r = 1; r < grid.size(); ++r) {
    const auto& cells = grid[r];
    ChannelRow row{cells[0], cells[1], cells[2], cells[3], cells[4]};
    // Any mark other than exactly "TRUE", an empty cell included, becomes "FALSE".
    row.enabled = cells[kReceiverMarkColumn] == "TRUE" ? "TRUE" : "FALSE";
    rows_.push_back(std::move(row));
  }
  return rows_;
}

}  // namespace vantrel
