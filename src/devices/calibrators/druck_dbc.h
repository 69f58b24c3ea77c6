#pragma once
// The Druck DBC block: replies end with LF then CR and carry their value after "="; the serial
// number is asked once, then the set-point and the block temperature in turn. A set-point is
// written at once, with the poll held while the block answers it.
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

// The value of a reply line ('*00OP=25.000' gives "25.000" with the user's separator); "-1000"
// when there is no "=" or the text after it is no number.
std::string druckReading(std::string_view line);

class DruckDbc final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TDruckDBCWindow";
  static constexpr const char* kCatalogueName = "Druck DBC Calibration Block";
  static constexpr int kHoldMs = 500;
  static constexpr int kReplyWaitMs = 1000;
  static constexpr int kReplyTimeoutMs = 10000;

  DruckDbc();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  // Message 27: refused before the poll is held, so a bad text never stops it.
  std::string notANumberMessage() const override;
  void sendSetpoint(const std::string& text) override;

  // The command of a step: 0 serial number, 1 set-point, 2 block temperature.
  static std::string command(int step);
  int step() const { return step_; }

 private:
  void writeStep();

  int step_ = 0;
};

}  // namespace vantrel
