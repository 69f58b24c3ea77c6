/*
 * Wraps a device's channel source so that enabled rows without a reading show the invalid-reading
 * mark. When rows need marking, a marked copy is rebuilt on each call and kept in a mutable
 * member.
 */
#include "cli/unanswered_rows_source.h"

#include <algorithm>

#include "devices/framework/channel_row.h"

namespace vantrel::cli {

namespace {

bool awaitsReading(const ChannelRow& row) { return row.isEnabled() && row.value.empty(); }

}  // namespace

UnansweredRowsSource::UnansweredRowsSource(std::unique_ptr<ChannelSource> device) : device_(std::move(device)) {}

const std::vector<ChannelRow>& UnansweredRowsSource::rows() const {
  const std::vector<ChannelRow>& rows = device_->rows();
  if (std::none_of(rows.begin(), rows.end(), awaitsReading)) return rows;
  // The returned reference stays valid until the next call to rows.
  marked_ = rows;
  for (ChannelRow& row : marked_)
    if (awaitsReading(row)) row.value = kInvalidReading;
  return marked_;
}

}  // namespace vantrel::cli
