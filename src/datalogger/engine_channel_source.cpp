/*
 * Adapts a DeviceEngine to the channel-table interface: it reports whether polling has begun,
 * shows the instrument's default ticks before Start, and passes the active channel and the
 * setpoint through.
 */
#include "datalogger/engine_channel_source.h"

namespace vantrel {

EngineChannelSource::EngineChannelSource(DeviceEngine& engine, int deviceNumber, std::string kind,
                                         std::string portCaption, std::string caption)
    : engine_(engine),
      device_(deviceNumber),
      kind_(std::move(kind)),
      port_(std::move(portCaption)),
      caption_(std::move(caption)) {}

bool EngineChannelSource::started() const {
  // Port activity, a failed open or a recorded good reply each count as started.
  if (engine_.portOpen() || engine_.reopening() || engine_.timerEnabled() || !engine_.openFailurePort().empty() ||
      !engine_.lastGoodReplyTime().empty())
    return true;
  // A reading was published (an invalid mark too): the device has been polled.
  for (const ChannelRow& row : engine_.rows())
    if (!row.value.empty()) return true;
  return false;
}

const std::vector<ChannelRow>& EngineChannelSource::rows() const {
  const std::vector<ChannelRow>& rows = engine_.rows();
  if (started()) return rows;
  // Once any row is ticked, the engine's own rows are shown unchanged.
  for (const ChannelRow& row : rows)
    if (row.isEnabled()) return rows;
  const std::vector<bool> ticked = engine_.instrument().defaultEnabled(rows.size());
  // The defaults go into a mutable copy and the engine's rows stay untouched; the returned
  // reference points at that copy, which each such call rebuilds.
  beforeStart_ = rows;
  for (std::size_t r = 0; r < beforeStart_.size(); ++r)
    beforeStart_[r].enabled = r < ticked.size() && ticked[r] ? "TRUE" : "FALSE";
  return beforeStart_;
}

std::string EngineChannelSource::activeIndicator() const {
  const int active = engine_.activeChannel();
  // Converts the 0-based channel to 1-based text: 2 gives "3".
  return active < 0 ? std::string() : std::to_string(active + 1);
}

void EngineChannelSource::handOverSetpoint(const std::string& text) {
  engine_.setSetpointField(text);
  // The field is written before Send runs, and lastRefusal_ takes whatever each Send returns.
  lastRefusal_ = engine_.sendSetpoint();
}

}  // namespace vantrel
