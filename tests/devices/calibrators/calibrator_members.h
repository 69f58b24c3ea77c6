#pragma once
// Every calibrator member for the tests that run them against the simulator, with the exact bytes
// a set-point of 37.5 must reach the instrument as, and a profile wrapper that records what the
// simulated instrument received.
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/mensor_cpc3000.h"
#include "devices/calibrators/techne_block.h"
#include "devices/calibrators/tecal_700.h"
#include "sim/core/sim_profile.h"

namespace vantrel::testing {

struct CalibratorMember {
  const char* catalogueName;
  std::unique_ptr<Instrument> (*make)(const char* catalogueName);
  std::string setpointBytes;  // what 37.5 reaches the instrument as
  int replyTimeoutMs;

  friend std::ostream& operator<<(std::ostream& os, const CalibratorMember& m) { return os << m.catalogueName; }
};

template <typename I>
std::unique_ptr<Instrument> makeMember(const char*) {
  return std::make_unique<I>();
}

inline std::unique_ptr<Instrument> makeTechne(const char* name) { return std::make_unique<TechneBlock>(name); }

inline std::vector<CalibratorMember> calibratorMembers() {
  return {
      {"Techne TU20xx", makeTechne, "o+0037.50\r\n", TechneBlock::kReplyTimeoutMs},
      {"Techne Tecal-F", makeTechne, "o+0037.50\r\n", TechneBlock::kReplyTimeoutMs},
      {"Techne Block", makeTechne, "o+0037.50\r\n", TechneBlock::kReplyTimeoutMs},
      {"Techne H-Block", makeTechne, "S+0037.50\r\n", TechneBlock::kReplyTimeoutMs},
      {"Techne Tecal 700", makeMember<Tecal700>, "\x02SA60E0000\x03", Tecal700::kReplyTimeoutMs},
      {"Jofra ETC/CTC/ITC Calibration Block", makeMember<JofraCtc>,
       std::string("\x00\x1B\xFC\x42\x16\x00\x00\x28\xC6\x04", 10), JofraCtc::kReplyTimeoutMs},
      {"ASL Bxxx Block", makeMember<AslBlock>, "L01S#03751*", AslBlock::kReplyTimeoutMs},
      {"Druck DBC Calibration Block", makeMember<DruckDbc>, "*00OP=37.5\r\n", DruckDbc::kReplyTimeoutMs},
      {"Mensor CPC3000", makeMember<MensorCpc3000>, "Setpt 37.5\r", MensorCpc3000::kReplyTimeoutMs},
      {"Brenlow Kestra", makeMember<Kestra>, "\x02ST0+37.50000\r\n", Kestra::kReplyTimeoutMs},
  };
}

inline std::string memberTestName(const CalibratorMember& m) {
  std::string n;
  for (char c : std::string(m.catalogueName))
    if (std::isalnum(static_cast<unsigned char>(c))) n += c;
  return n;
}

// Passes everything to the real profile and keeps a copy of the bytes it received (the simulator
// may run in another thread).
class RecordingProfile final : public sim::Profile {
 public:
  explicit RecordingProfile(std::unique_ptr<sim::Profile> inner) : inner_(std::move(inner)) {}
  void onInput(std::string_view bytes, sim::Output& out) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(bytes);
    }
    inner_->onInput(bytes, out);
  }
  void onTick(std::int64_t nowMs, sim::Output& out) override { inner_->onTick(nowMs, out); }
  std::optional<double> sourceTemperature() override { return inner_->sourceTemperature(); }
  std::string received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  std::unique_ptr<sim::Profile> inner_;
  mutable std::mutex mutex_;
  std::string received_;
};

// The member's simulated instrument at 25 degrees, without noise, its process `timeScale` times
// faster than real time (time constant `tauS`), wrapped to record what it receives.
inline std::unique_ptr<RecordingProfile> recordedInstrument(const std::string& name, double timeScale,
                                                            const char* tauS = "120") {
  auto p = sim::makeProfile(name, {{"tau", tauS}});
  if (!p) return nullptr;
  p->env.temperature = 25.0;
  p->env.noise = 0;
  p->env.timeScale = timeScale;
  return std::make_unique<RecordingProfile>(std::move(p));
}

}  // namespace vantrel::testing
