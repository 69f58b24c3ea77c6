#pragma once
// A link receiver window as the channel-table rebuild sees it: its grid rows 1 onwards, the
// channel name alone as label, no port, and no active channel.
#include <vector>

#include "datalogger/channel_source.h"

namespace vantrel {

class TCorvellReceiverWindow;

class ReceiverChannelSource final : public ChannelSource {
 public:
  explicit ReceiverChannelSource(const TCorvellReceiverWindow& window) : window_(window) {}
  int deviceNumber() const override;
  std::string kind() const override { return "TCorvellReceiverWindow"; }
  // Taken from the window's grid at each call; the mark column reads "TRUE" or nothing.
  const std::vector<ChannelRow>& rows() const override;
  std::string portCaption() const override { return {}; }
  std::string caption() const override;  // the window's title
  // The receiver shows no active channel; this caption is never an integer.
  std::string activeIndicator() const override { return "Message ID:"; }

 private:
  const TCorvellReceiverWindow& window_;
  mutable std::vector<ChannelRow> rows_;
};

}  // namespace vantrel
