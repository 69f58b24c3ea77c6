#pragma once
// Prema 3040 precision thermometer: a scanning instrument with two front inputs (A, B) and a
// bank of rear multiplexer inputs. Each channel is selected by name, configured with its probe
// code and unit commands, then read with "RD?".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

struct PremaProbe {
  const char* name;  // as listed on the "Expansions" page
  const char* code;  // the instrument's probe command
};
// The probe list of the front and rear groups; entries after "Pt1000" are thermocouples.
const std::array<PremaProbe, 15>& premaProbes();
bool premaProbeIsThermocouple(int probeIndex);

struct PremaChannel {
  std::string name;       // "RAT", "RBR", "M01T", ... "M32T"
  std::string probeCode;  // "X3", "XK", ...
  int unitCode = 3;       // 0 Celsius, 1 Fahrenheit, 2 Kelvin, 3 probe output
};
// The channel list of a front/rear probe choice: 18 rows for RTD rear inputs, 34 for thermocouples.
std::vector<PremaChannel> buildPremaChannels(int frontProbe, int rearProbe);
// Commands that select and configure a channel before "RD?" (without terminators).
std::vector<std::string> premaSelectionCommands(const PremaChannel& channel, bool cjcOnB);
// The value text of a reply to "RD?" (user's decimal separator), or "-1000".
std::string parsePremaReading(std::string_view reply);
// "C", "F", "K", "Probe" for unit codes 0..3; empty otherwise.
std::string premaUnitText(int unitCode);

class Prema3040 final : public Instrument {
 public:
  static constexpr int kCommandGapMs = 20;
  static constexpr int kWatchdogMs = 5000;
  static constexpr int kDefaultFront = 2;  // "Pt100"
  static constexpr int kDefaultRear = 6;   // "Type K Thermocouple"

  Prema3040();

  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  bool beforeDrain(std::size_t waiting) override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;
  void onUnitsChosen(int row, int index) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;
  std::string settingsPageCaption() const override { return "Expansions"; }

  const std::vector<PremaChannel>& channels() const { return channels_; }
  bool cjcOnBEffective() const;

 private:
  static const SettingTable<Prema3040>& settingTable();
  void sendCommand(const std::string& command);
  void selectNextChannel();

  int front_ = kDefaultFront;
  int rear_ = kDefaultRear;
  bool cjcOnB_ = false;
  std::vector<PremaChannel> channels_;  // empty until "Apply"
  std::string lastCommand_;
  bool sequencing_ = false;             // selection commands are still going out
};

}  // namespace vantrel
