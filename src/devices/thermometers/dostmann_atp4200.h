#pragma once
// Dostmann ATP4200 and DDM1000: two-channel precision thermometers with a binary command set.
// Every command is answered by a fixed number of bytes; a step machine walks through serial
// number, channel count, then for each channel "select", "set units" and "read".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

struct Atp4200Model {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  bool purgeAfterSettings;  // the DDM1000 empties both queues once the line is configured
};

const Atp4200Model& atp4200Model();
const Atp4200Model& ddm1000Model();

// The value of a 5-byte read reply: an ACK, then a little-endian IEEE float, as "0.0000" with the
// user's decimal separator. Anything else (wrong length, no ACK, NaN, infinity, below -274, a
// magnitude no thermometer shows) reads "-1000".
std::string parseAtp4200Reading(std::string_view reply);

// Unit codes the instrument takes with the "set units" command, and their unit texts.
const char* atp4200UnitText(int code);  // 0 "Probe", 1 "Cel", 2 "K", 3 "Fah"
// The channel-units dialog entry (Celsius, Fahrenheit, Kelvin, Probe Output) as a unit code.
int atp4200CodeForDialogEntry(int index);  // -1 when the entry is not one of the four

class DostmannAtp4200 final : public Instrument {
 public:
  static constexpr int kWatchdogMs = 10000;
  static constexpr std::uint8_t kAck = 0x06;
  static constexpr std::uint8_t kNak = 0x15;

  enum class Step { None, SN, NC, S0, SU0, R0, S1, SU1, R1 };

  explicit DostmannAtp4200(const Atp4200Model& model);

  void attached() override;
  void begin() override;
  bool beforeDrain(std::size_t waiting) override;
  void onByte(std::uint8_t byte) override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;
  void onUnitsChosen(int row, int index) override;

  Step step() const { return step_; }
  int unitCode(int channel) const { return unitCodes_.at(channel); }

 private:
  // Forgets the exchange so far and asks for the serial number again.
  void restartSteps();
  // Sends the command that follows the current step and moves to the next step.
  void advance();
  void command(std::string bytes, std::size_t expected, int intervalMs, Step next, std::string logText);

  Step step_ = Step::None;
  std::array<int, 2> unitCodes_{1, 0};
  bool loneByte_ = false;
};

}  // namespace vantrel
