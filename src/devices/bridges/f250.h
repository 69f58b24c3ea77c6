#pragma once
// ASL F250 precision thermometer: inputs A and B, each optionally extended by an SB250 switchbox
// of 8 or 16 channels that the thermometer drives itself ("MI"/"MJ" followed by the channel name).
// Reply-paced: one measurement is outstanding at a time; a reply that does not answer it, or
// that is not well formed, is ignored, and 10 s of silence re-sends the measurement and marks
// its row invalid.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

struct F250Layout {
  bool boxA = false, boxB = false;
  int channelsA = 8, channelsB = 8;  // 8 or 16
};

// "Single F250 - No Switchboxes", "F250 + SB250 in Channel A", "... Channel B", "... Channels A and B".
const std::vector<std::string>& f250Configurations();
// The rows: "SA00" (then "SA01".. with a box on A), "SB00" (then "SB01".. with a box on B).
std::vector<std::string> f250Channels(const F250Layout& layout);
// Switchbox channel code "00".."09", "0:".."0?" -> 0..15; -1 for anything else.
int f250ChannelCode(std::string_view code);

struct F250Reply {
  char input = 'A';    // 'A' or 'B'
  std::string value;   // user's decimal separator, or "-1000"
  std::string units;   // "CEL", "FAR", "KEL", "OHM", "Error", or the letter itself
  std::string code;    // the two-character switchbox channel code
};
// Nothing when the reply is shorter than 5 characters or does not start with "A" or "B".
std::optional<F250Reply> parseF250Reply(std::string_view reply);

class F250 final : public Instrument {
 public:
  static constexpr int kTimerMs = 200;
  static constexpr int kReplyTimeoutMs = 10000;
  static constexpr int kStartDelayMs = 400;
  static constexpr int kControlGapMs = 50;     // "M@" to "Q_", and the two parts of a channel command
  static constexpr int kInputChangeMs = 100;
  static constexpr const char* kTitle = "F250 Precision Thermometer";

  F250();

  void attached() override;
  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;

  const F250Layout& layout() const { return layout_; }

 private:
  static const SettingTable<F250>& settingTable();
  void sendControl(const std::string& command);
  void measure(int row);
  void measureNext();
  int rowNamed(std::string_view name) const;
  bool hasBox(char input) const { return input == 'A' ? layout_.boxA : layout_.boxB; }

  F250Layout layout_;
  bool fast_ = false;          // 19200 8N2
  int units_[2] = {0, 3};      // per input: U0 Celsius .. U3 Ohms
  bool identified_ = false;
  int awaiting_ = -1;          // the row of the outstanding measurement
  char lastInput_ = 0;         // the input the instrument was last switched to
  int cursor_[2] = {-1, -1};   // last row measured per input
};

}  // namespace vantrel
