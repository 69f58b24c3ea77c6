#pragma once
// Dostmann P600 and Brenlow RT-40: two-channel thermometers that answer the byte FC with one
// fixed-position text line.
#include <memory>
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

struct P600Model {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  const char* pageCaptionPrefix;  // "Brenlow - RT 40" for the RT-40
};

// The two channel values of a P600 line (spaces removed, user's decimal separator), "-1000"
// where the line is too short or the text is not a number.
struct P600Values {
  std::string channel1, channel2;
};
P600Values parseP600Line(std::string_view line);

class DostmannP600 final : public Instrument {
 public:
  static constexpr int kReplyTimeoutMs = 10000;
  explicit DostmannP600(const P600Model& model);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;

 private:
  void poll();
};

const P600Model& p600Model();
const P600Model& rt40Model();

}  // namespace vantrel
