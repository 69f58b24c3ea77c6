#pragma once
// Jofra DTI-1000 reference thermometer: binary replies of fixed length. "h" identifies the
// instrument, "a" returns the two channels' resistances and "b" their temperatures, each as a
// big-endian IEEE float; the thermometer alternates between the two and shows, per channel,
// the quantity chosen on the settings page.
#include <string>
#include <string_view>
#include <utility>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

// Channel values of an "a" (resistances) or "b" (temperatures) reply: a first byte of the
// instrument's own (the command letter, or a status byte), then two big-endian floats, each
// formatted "0.00" with the user's decimal separator. "-1000" for a reply of the wrong length, and
// for a value that is not finite, a negative resistance, a temperature below absolute zero or a
// magnitude no thermometer shows.
std::pair<std::string, std::string> parseJofraPair(std::string_view reply, bool resistances);

class JofraDti final : public Instrument {
 public:
  static constexpr const char* kCatalogueName = "Jofra DTI-1000";
  static constexpr const char* kWindowClass = "TJofraDTIWindow";
  static constexpr const char* kDegreesC = "\xB0" "C";  // Latin-1 degree sign
  static constexpr const char* kOhms = "Ohms";
  static constexpr int kSendIntervalMs = 750;
  static constexpr int kPurgeDelayMs = 100;
  static constexpr int kWatchdogMs = 15000;
  static constexpr std::size_t kIdentLength = 33;
  static constexpr std::size_t kPairLength = 9;

  enum class Step { Identify, Resistances, Temperatures };

  JofraDti();

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

  Step step() const { return step_; }

 private:
  static const SettingTable<JofraDti>& settingTable();
  void scheduleSendStep();
  void sendStep();

  Step step_ = Step::Identify;
  bool awaitingReply_ = false;
  std::string unitsA_ = kDegreesC;
  std::string unitsB_ = kOhms;
};

}  // namespace vantrel
