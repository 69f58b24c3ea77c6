#pragma once
// The Techne blocks (TU20xx, Tecal-F, Block, H-Block): a read of the block temperature and a
// set-point step alternate, every command written a byte at a time. The H-series takes "S" for
// the set-point where the others take "o".
#include <optional>
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

struct TechneReading {
  int row;            // 0-based: 0 set-point, 1 block temperature
  std::string value;  // "0.00" with the user's separator, "-1000.00" when no number
};

// The set-point command: letter, sign, |v| as "0000.00", CR LF ('S+0025.00' CR LF for 25 on an
// H-series block). Empty when |v| does not fit the seven characters.
std::string techneSetpointCommand(double value, bool hSeries);
// A reply line (LF and CR removed): "TB..." is the block temperature, the set-point letter starts
// the set-point; anything else is no reading.
std::optional<TechneReading> techneReading(std::string_view line, bool hSeries);

class TechneBlock final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TTechneBlockWindow";
  static constexpr const char* kHSeries = "H-Series";
  static constexpr int kBytePauseMs = 20;
  static constexpr int kReplyTimeoutMs = 10000;

  explicit TechneBlock(const std::string& catalogueName);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  // Step 1 writes this set-point from now on; a field still being typed is never written.
  void sendSetpoint(const std::string& text) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  std::string settingsPageCaption() const override { return "Controls"; }

  int step() const { return step_; }
  bool hSeries() const { return hSeries_; }
  // The command of the current step.
  std::string command() const;

 private:
  static const SettingTable<TechneBlock>& settingTable();
  void writeStep();

  int step_ = 0;
  bool hSeries_ = false;
  std::optional<double> setpoint_;
};

}  // namespace vantrel
