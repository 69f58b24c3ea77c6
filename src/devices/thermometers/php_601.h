#pragma once
// AOiP PHP 601: two-channel thermometer ("A0", "B0") driven with text commands; temperature
// channels are read with "MEASURE:CHANNEL? ", probe-output channels with "FETCH:VOLT?".
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

// The value text of a reading reply (the text after the first ",", user's decimal separator),
// or "-1000" when it is not a number or longer than `maxLength` characters.
std::string parsePhp601Value(std::string_view reply, std::size_t maxLength);
// "C", "F", "K", "Probe" for unit codes 0..3.
std::string php601UnitText(int unitCode);
// The command that sets a channel's units ("SENSE:TEMP:UNIT C\n" ...); Kelvin for probe output.
std::string php601UnitCommand(int unitCode);

class PHP601 final : public Instrument {
 public:
  static constexpr std::size_t kMeasureMaxLength = 7;
  static constexpr std::size_t kFetchMaxLength = 10;
  static constexpr int kIdentifyDelayMs = 200;
  static constexpr int kMeasureDelayMs = 1000;   // Timer2
  static constexpr int kRestartDelayMs = 500;
  static constexpr int kWatchdogMs = 15000;

  PHP601();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;
  void onUnitsChosen(int row, int index) override;

  int unitCode(int row) const { return row >= 0 && row < 2 ? unitCodes_[row] : -1; }

 private:
  void sendCommand(const std::string& command);
  void requestReading(int row);
  int otherRow() const;

  int unitCodes_[2] = {0, 3};
  std::string lastCommand_;
};

}  // namespace vantrel
