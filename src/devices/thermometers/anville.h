#pragma once
// Anville 410, 415, 420 and 425 dataloggers: one protocol, four models that differ in serial
// framing (x0 models 7O1, x5 models 8N1) and in channel count (8 or 16). The logger answers a
// poll command with one line holding every channel.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

struct AnvilleModel {
  const char* catalogueName;  // also the window title
  bool x5Framing;             // 8N1; the x0 models use 7O1
  int channels;               // 8 or 16
};

const std::vector<AnvilleModel>& anvilleModels();
// The model of a catalogue name; the 415 when the name is not an Anville.
const AnvilleModel& anvilleModel(std::string_view catalogueName);

// The poll command for the model's channel count, without CR LF.
std::string anvillePollCommand(int channels);

// The values of a reading line ("/A" followed by fields), one entry per field in row order:
// the text to show (user's decimal separator) or "-1000" for an open or unreadable channel.
// Returns nothing for a line that is not a reading. Fields beyond `rows` are ignored.
std::optional<std::vector<std::string>> parseAnvilleLine(std::string_view line, int rows);

class Anville final : public Instrument {
 public:
  static constexpr int kReplyTimeoutMs = 10000;
  static constexpr int kFirstPollDelayMs = 400;
  static constexpr int kPollDelayMs = 100;

  explicit Anville(const AnvilleModel& model);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;

  const AnvilleModel& model() const { return model_; }

 private:
  void poll();

  const AnvilleModel& model_;
  bool awaitingReply_ = false;
};

}  // namespace vantrel
