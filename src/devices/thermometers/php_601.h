#pragma once
// AOiP PHP 601 and the thermometers that share its scan cycle (the ASL F150): channels "A0",
// "B0" (and expansion channels) driven with text commands; temperature channels are read with
// "MEASURE:CHANNEL? ", probe-output channels with "FETCH:VOLT?". One implementation configured
// by a model row.
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

// The value text of a reading reply (the text after the first ",", user's decimal separator),
// or "-1000" when it is not a number or longer than `maxLength` characters.
std::string parsePhp601Value(std::string_view reply, std::size_t maxLength);
// "C", "F", "K", "Probe" for unit codes 0..3.
std::string php601UnitText(int unitCode);
// The command that sets a channel's units ("SENSE:TEMP:UNIT C\n" ...); Kelvin for probe output.
std::string php601UnitCommand(int unitCode);

struct Php601Model {
  const char* title;
  bool identify;                  // "*IDN?" follows "System:Remote"; otherwise the first reading
  int firstCommandDelayMs;        // after "System:Remote"
  std::size_t measureMaxLength;   // longest reading text of a measure reply
  std::size_t fetchMaxLength;     // longest reading text of a probe-output reply
  bool expansions;                // "A Expansion Fitted" / "B Expansion Fitted" add A1..A4 / B1..B4
  // A probe-output row is measured first so the instrument fetches that channel's output and not
  // the output of whichever channel it measured last.
  bool measureBeforeFetch;
};

const Php601Model& php601Model();

class PHP601 final : public Instrument {
 public:
  static constexpr std::size_t kMeasureMaxLength = 7;
  static constexpr std::size_t kFetchMaxLength = 10;
  static constexpr int kIdentifyDelayMs = 200;
  static constexpr int kMeasureDelayMs = 1000;   // Timer2
  static constexpr int kRestartDelayMs = 500;
  static constexpr int kWatchdogMs = 15000;

  explicit PHP601(const Php601Model& model = php601Model());

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;
  void onUnitsChosen(int row, int index) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;
  std::string settingsPageCaption() const override { return model_.expansions ? "Expansions" : ""; }

  int unitCode(int row) const {
    return row >= 0 && row < static_cast<int>(unitCodes_.size()) ? unitCodes_[row] : -1;
  }

 private:
  static const SettingTable<PHP601>& settingTable();
  void sendCommand(const std::string& command);
  void requestReading(int row);
  void publishMeasure(std::string_view reply);
  int otherRow() const;
  std::vector<std::string> rowNames() const;

  const Php601Model& model_;
  std::vector<std::string> names_;
  std::vector<int> unitCodes_;
  bool expansionA_ = false, expansionB_ = false;
  bool fetchPending_ = false;   // the measure reply of a probe-output row asks for its fetch
  std::string lastCommand_;
};

}  // namespace vantrel
