#pragma once
// A source on a fake port with a hand-driven clock, plus the helpers its tests share.
#include <string>

#include "devices/framework/date_time.h"
#include "support/protocol_rig.h"

namespace vantrel::testing {

struct SourceRig : ProtocolRig {
  using ProtocolRig::ProtocolRig;
  // Writes the field and presses "Send"; returns the refusal, if any.
  std::string send(const std::string& field) {
    engine.setSetpointField(field);
    return engine.sendSetpoint();
  }
  // Bytes written since the last call.
  std::string written() { return port.takeWritten(); }
};

// The user's decimal separator for the life of a test.
struct SeparatorScope {
  char saved = userFormats().decimalSeparator;
  explicit SeparatorScope(char separator) { userFormats().decimalSeparator = separator; }
  ~SeparatorScope() { userFormats().decimalSeparator = saved; }
};

}  // namespace vantrel::testing
