#pragma once
// The ASL Bxxx block furnace: 4800 baud 7E1, "*"-terminated polls of the set-point and the
// block temperature; a value is four digits and a code digit telling decimals and sign. A
// set-point is written at once, followed by "L01SI*" and a fresh start.
#include <optional>
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

// A reply without its "*": "-1000" when it holds "?", is shorter than its fixed positions, its
// digits are no digits or its code is not 0-3 / 5-8; otherwise the value in its shortest form.
std::string aslReading(std::string_view reply);
// "L01S#" + four digits of |v| in tenths + code ("1" for v > 0, else "6") + "*"
// ('L01S#02501*' for 25); none when |v| rounded to 0.1 does not fit four digits.
std::optional<std::string> aslSetpointCommand(double value);

class AslBlock final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TASLBxxxWindow";
  static constexpr const char* kCatalogueName = "ASL Bxxx Block";
  static constexpr const char* kReadSetpoint = "L01S?*";
  static constexpr const char* kReadBlock = "L01M?*";
  static constexpr const char* kAfterSetpoint = "L01SI*";
  static constexpr int kPauseMs = 200;
  static constexpr int kReplyTimeoutMs = 5000;
  static constexpr int kRepliesPerShift = 5;

  AslBlock();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  void sendSetpoint(const std::string& text) override;

 private:
  void write(const char* command);

  const char* last_ = kReadSetpoint;
  int replies_ = 0;
};

}  // namespace vantrel
