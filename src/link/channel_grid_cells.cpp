/*
 * Builds the transmitted grid: a heading row with blank first and last cells, then each channel's
 * fields copied in order.
 */
#include "link/channel_grid_cells.h"

#include "base/text_tables.h"

namespace vantrel {

LinkGrid ChannelGridCells(const std::vector<ChannelRow>& rows) {
  LinkGrid cells{{"", PropertyCaption(1), PropertyCaption(2), PropertyCaption(3), PropertyCaption(4), ""}};
  for (const ChannelRow& row : rows) cells.push_back({row.name, row.value, row.units, row.time, row.date, row.enabled});
  return cells;
}

}  // namespace vantrel
