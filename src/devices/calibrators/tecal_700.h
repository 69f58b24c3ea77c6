#pragma once
// The Tecal 700 block: STX/ETX commands written a byte at a time; an identification once, then
// the set-point and the block temperature in turn, in hundredths after "=". A set-point goes out
// as the four bytes of hundredths in hexadecimal, least significant first, after the next reply.
#include <optional>
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

// The eight-character code of a set-point: n = round(v x 100) as eight hexadecimal digits, its
// bytes least significant first ('C4090000' for 25, 'CE090000' for 25.1).
std::string tecalSetpointCode(double value);
// The value of a reply line ("...=2500" gives "25.00", user's separator); none when the text after
// the first "=" is no number.
std::optional<std::string> tecalReading(std::string_view line);

class Tecal700 final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TTecal700Window";
  static constexpr const char* kCatalogueName = "Techne Tecal 700";
  static constexpr int kBytePauseMs = 20;
  static constexpr int kWakePauseMs = 100;
  static constexpr int kAfterReplyMs = 10;
  static constexpr int kSettleMs = 1000;
  static constexpr int kReplyTimeoutMs = 10000;
  static constexpr double kLowest = 10, kHighest = 700;

  Tecal700();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  std::string notANumberMessage() const override { return "Invalid Temeperature"; }
  SetpointRange setpointRange() const override { return {kLowest, kHighest}; }
  void sendSetpoint(const std::string& text) override;
  std::string settingsPageCaption() const override { return "Controls"; }

  // The command of index 0 (identification), 1 (set-point) or 2 (block temperature).
  static std::string command(int index);
  int index() const { return index_; }
  bool setpointPending() const { return pending_; }
  const std::string& preparedCode() const { return code_; }

 private:
  void writeCommand();
  void next();
  void advance();

  int index_ = 0;
  bool pending_ = false;
  std::string code_;
};

}  // namespace vantrel
