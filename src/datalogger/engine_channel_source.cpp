#include "datalogger/engine_channel_source.h"

namespace vantrel {

EngineChannelSource::EngineChannelSource(DeviceEngine& engine, int deviceNumber, std::string kind,
                                         std::string portCaption, std::string caption)
    : engine_(engine),
      device_(deviceNumber),
      kind_(std::move(kind)),
      port_(std::move(portCaption)),
      caption_(std::move(caption)) {}

std::string EngineChannelSource::activeIndicator() const {
  const int active = engine_.activeChannel();
  return active < 0 ? std::string() : std::to_string(active + 1);
}

void EngineChannelSource::handOverSetpoint(const std::string& text) {
  engine_.setSetpointField(text);
  lastRefusal_ = engine_.sendSetpoint();
}

}  // namespace vantrel
