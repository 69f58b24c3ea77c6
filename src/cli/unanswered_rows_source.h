#pragma once
// A device as the headless datalogger sees it: its engine's rows, with every shown row that has
// no reading yet marked as an invalid reading. A device that opened but has not answered (a unit
// still in its own start sequence, one that never answers) keeps its columns in the store-file
// from the first scan; a blank there would read as "no column", "-1000" reads as "no reading".
#include <memory>
#include <string>
#include <vector>

#include "datalogger/channel_source.h"

namespace vantrel::cli {

class UnansweredRowsSource final : public ChannelSource {
 public:
  explicit UnansweredRowsSource(std::unique_ptr<ChannelSource> device);

  int deviceNumber() const override { return device_->deviceNumber(); }
  std::string kind() const override { return device_->kind(); }
  // The device's own rows while each shown row has a value; otherwise a copy with the empty
  // values of shown rows replaced by the invalid-reading mark.
  const std::vector<ChannelRow>& rows() const override;
  std::string portCaption() const override { return device_->portCaption(); }
  std::string caption() const override { return device_->caption(); }
  std::string activeIndicator() const override { return device_->activeIndicator(); }
  std::string setpointField() const override { return device_->setpointField(); }
  void handOverSetpoint(const std::string& text) override { device_->handOverSetpoint(text); }

 private:
  std::unique_ptr<ChannelSource> device_;
  mutable std::vector<ChannelRow> marked_;
};

}  // namespace vantrel::cli
