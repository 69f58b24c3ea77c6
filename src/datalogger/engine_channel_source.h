#pragma once
// A device poll engine as the datalogger's channel table sees it. The Qt window builds one over
// DeviceWindow::engine(), the headless command over the engines it runs.
#include <string>

#include "datalogger/channel_source.h"
#include "devices/framework/device_engine.h"

namespace vantrel {

class EngineChannelSource final : public ChannelSource {
 public:
  // `kind` is the window class ("THart7012Window"); `portCaption` the port panel's text;
  // `caption` the window caption.
  EngineChannelSource(DeviceEngine& engine, int deviceNumber, std::string kind,
                      std::string portCaption, std::string caption = {});

  int deviceNumber() const override { return device_; }
  std::string kind() const override { return kind_; }
  // The engine's rows; before its first Start, while no row is ticked, the rows Start would tick
  // (the instrument's defaults), so that a loaded interface lists every device's rows at once.
  const std::vector<ChannelRow>& rows() const override;
  // Start was pressed: the port is open, being reopened, or failed to open; or a reading came.
  bool started() const override;
  std::string portCaption() const override { return port_; }
  std::string caption() const override { return caption_; }
  // activeChannel() + 1 as text, "" when no channel is active.
  std::string activeIndicator() const override;
  std::string setpointField() const override { return engine_.setpointField(); }
  // Writes the field and runs the "Send" operation. A refusal (out of the instrument's range)
  // is kept in lastRefusal() for the window to show; the rebuild itself never opens a box.
  void handOverSetpoint(const std::string& text) override;

  const std::string& lastRefusal() const { return lastRefusal_; }
  DeviceEngine& engine() { return engine_; }

 private:
  DeviceEngine& engine_;
  int device_;
  std::string kind_;
  std::string port_;
  std::string caption_;
  std::string lastRefusal_;
  mutable std::vector<ChannelRow> beforeStart_;
};

}  // namespace vantrel
