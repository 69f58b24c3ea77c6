#pragma once
// The Brenlow Kestra calibrator: STX-framed commands, paced by its replies; process value ("GT")
// and set-point ("PG") reads alternate, and a set-point ("ST0") goes out after the next complete
// reply line. The pending set-point belongs to its window alone.
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

// STX, the name in upper case, CR LF.
std::string kestraCommand(std::string_view name);
// "ST0" and the value as "+00.00000" (v >= 0) or "-00.00000": 'ST0+25.00000', 'ST0-05.00000'.
std::string kestraSetpointCommand(double value);
// Every character but "+", "-", ".", digits and letters as "<" + its code + ">".
std::string kestraEscaped(std::string_view text);
// A reply line's value: the nine characters from 0-based `from`, as a number with the user's
// separator; "-1000" when the line is too short or they are no number.
std::string kestraValue(std::string_view line, std::size_t from);

class Kestra final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TKestraWindow";
  static constexpr const char* kCatalogueName = "Brenlow Kestra";
  static constexpr std::size_t kProcessFrom = 5;   // characters 6 to 14
  static constexpr std::size_t kSetpointFrom = 3;  // characters 4 to 12
  static constexpr int kReplyTimeoutMs = 10000;
  // The calibrator shows and reads back its set-point in a field of nine characters, a sign and
  // "00.00000": what does not fit would come back cut ("+123456.7" for 123456.78).
  static constexpr std::size_t kSetpointField = 9;
  static constexpr SetpointRange kRange{-99.99999, 99.99999};

  Kestra();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  // Marks the set-point pending; pressed twice before the next line, it is still written once.
  void sendSetpoint(const std::string& text) override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  SetpointRange setpointRange() const override { return kRange; }

  int phase() const { return phase_; }
  bool setpointPending() const { return pending_; }

 private:
  void write(const std::string& name);

  int phase_ = 0;  // 0 after a "GT" line, 1 after a "PG" line
  bool pending_ = false;
  std::string setpointCommand_;
  std::string lastProcess_, lastSetpoint_;
};

}  // namespace vantrel
