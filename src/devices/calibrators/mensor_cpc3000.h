#pragma once
// The Mensor CPC3000 pressure controller: vented and set to zero before control is switched on
// at every Start, then the set-point and channel A are asked in turn, a byte per write. A
// set-point is written before the next poll.
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

class MensorCpc3000 final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TMensorCPC3000Window";
  static constexpr const char* kCatalogueName = "Mensor CPC3000";
  static constexpr const char* kChannelRow = "MChannelA";
  static constexpr int kPauseMs = 100;
  static constexpr int kVentMs = 5000;
  static constexpr int kReplyTimeoutMs = 10000;

  MensorCpc3000();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void sendSetpoint(const std::string& text) override;
  // A pressure controller: its set-point is a pressure in the controller's own units.
  SetpointRange setpointRange() const override { return kDefaultPressureRange; }

  // The poll of a step: "Setpt?" (row 1) or "A?" (row 2), without its CR.
  static const char* poll(int step) { return step == 0 ? "Setpt?" : "A?"; }
  int step() const { return step_; }
  bool setpointPending() const { return pending_; }

 private:
  void next();
  void writePoll();

  int step_ = 0;
  bool pending_ = false;
  std::string setpoint_;
};

}  // namespace vantrel
