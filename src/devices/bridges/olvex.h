#pragma once
// Brenlow Olvex thermometry bridge: three input channels (twelve with the "Varnek" expansion
// scanner), each measured as volts, ohms or a resistance ratio with its own sense current, range
// and reference resistor. Every reading is preceded by the row's configuration, so a reading is
// never taken in a mode other than the one its row's unit text names.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/bridges/bridge_common.h"
#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

enum class OlvexFunction { Volts = 0, Ohms = 1, Ratio = 2, ReferenceResistor = 3 };

// The settings of one channel tab ("Chan 1", "Chan 2", "Chan 3") or of the scanner rows.
struct OlvexChannelSettings {
  OlvexFunction function = OlvexFunction::Ohms;
  int reference = 2;   // "1 Ohm", "10 Ohm", "25 Ohm", "100 Ohm", "400 Ohm", "Channel 3"
  int current = 2;     // "0.1", "0.5", "1.0", "2.0", "5.0", "10.0" mA
  int range = 1;       // "Low", "Med", "High"
  bool convertRatio = false;
};

// Choices of the settings page, in the order of their codes.
const std::vector<std::string>& olvexFunctionChoices();   // without "Reference Resistor"
const std::vector<std::string>& olvexReferenceChoices();
const std::vector<std::string>& olvexCurrentChoices();
const std::vector<std::string>& olvexRangeChoices();

// The ohms range: round(voltage span / current), e.g. 500 at "Med" and 1.0 mA.
long olvexOhmsRange(int range, int current);
// "0-500ohm".
std::string olvexRangeText(int range, int current);
// The current as sent: "0.5", "1" (1.0 mA is sent as CURR 1), "10".
std::string olvexCurrentText(int current);
// The commands that put the bridge into the channel's mode, in the order they are sent (before
// "SENSE:" + row name and "READ?").
std::vector<std::string> olvexConfigureCommands(const OlvexChannelSettings& s);
// The channel list named by the identity reply.
std::vector<std::string> olvexChannels(std::string_view identity);
// The settings group of a row ("CHAN 2" -> 1); scanner rows share group 3; -1 for a name
// without a channel number.
int olvexGroupOf(std::string_view rowName);
int olvexGroupOfChannel(int channel);

struct OlvexReading {
  std::string value;  // user's decimal separator, or "-1002" / "-1001" / "-1000"
  std::string units;
};
// A "READ?" reply of a row with settings `s`. `convertAllowed`: the row has a "Convert Ratio"
// box (channels 1 and 2); `referenceValue`: the reference value as the user typed it.
OlvexReading olvexReading(std::string_view reply, const OlvexChannelSettings& s, bool convertAllowed,
                          std::string_view referenceValue);
// A front-panel reply: value before the first ",", unit after it; "-1000" when not a number.
OlvexReading olvexFrontPanelReading(std::string_view reply);

class Olvex : public Instrument {
 public:
  static constexpr int kTimerMs = 2000;
  static constexpr int kScanTimerMs = 2500;   // once identified
  static constexpr int kCommandGapMs = 20;
  static constexpr int kWatchdogMs = 15000;
  static constexpr const char* kTitle = "Brenlow Olvex Thermometry Bridge";

  Olvex();

  void attached() override;
  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

  const OlvexChannelSettings& group(int g) const { return groups_.at(static_cast<std::size_t>(g)); }

 protected:
  // The rows an identity reply gives.
  virtual std::vector<BridgeRow> rowsFor(std::string_view identity) const;
  // Runs `read` once the row's box channel is selected and has settled; without boxes at once.
  virtual void prepareRow(int row, std::function<void()> read) { read(); }
  void setChannels(std::vector<BridgeRow> rows);
  const std::vector<BridgeRow>& bridgeRows() const { return rows_; }
  void readRow(int row);

 private:
  enum class Step { Identify, Reading };
  static const SettingTable<Olvex>& settingTable();
  void sendCommand(const std::string& command);
  void sendRead(int row);

  std::vector<BridgeRow> rows_;
  std::array<OlvexChannelSettings, 4> groups_{};
  std::string referenceValue_ = "100";
  bool frontPanel_ = false;
  Step step_ = Step::Identify;
  bool readPending_ = false;
  bool frontPanelPending_ = false;
};

}  // namespace vantrel
