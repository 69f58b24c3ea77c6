#pragma once
// The Lauda and Haake baths: both alternate a set-point poll and a process-value poll, show
// readings as "0.00" in "CEL" and watch for a reply for 10 s. They differ in how a command goes
// out (Haake: a byte at a time), how a reply is trimmed, what the watchdog does and how a
// set-point is written.
#include <string>
#include <string_view>

#include "devices/framework/instrument.h"

namespace vantrel {

struct TwoStepBathModel {
  const char* windowClass;
  const char* catalogueName;
  const char* title;
  const char* commands[2];  // step 0, step 1 (without CR)
  int rows[2];              // 0-based row each step's reply goes to
};

const TwoStepBathModel& laudaModel();
const TwoStepBathModel& haakeModel();

// Reply texts as the rows show them.
std::string laudaReading(std::string_view line);  // line without LF
std::string haakeReading(std::string_view line);  // line without CR and the byte before it

// Haake set-point command for a value (without CR): "S  " and the value × 100 in five characters.
std::string haakeSetpointCommand(double value);

class TwoStepBath : public Instrument {
 public:
  static constexpr int kReplyTimeoutMs = 10000;

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;

  const TwoStepBathModel& model() const { return model_; }
  int step() const { return step_; }

 protected:
  TwoStepBath(const TwoStepBathModel& model, InstrumentInfo info);
  // Writes the command of the current step.
  virtual void writeStep();
  // Called for the next command after a reply (a bath with a pending set-point writes it first).
  virtual void next() { writeStep(); }
  virtual std::string reading(std::string_view reply) const = 0;

  const TwoStepBathModel& model_;
  int step_ = 0;
};

class LaudaBath final : public TwoStepBath {
 public:
  static constexpr int kPauseBeforeMs = 500;
  static constexpr int kWaitAfterMs = 1000;

  LaudaBath();
  void onWatchdog() override;
  void sendSetpoint(const std::string& text) override;

 protected:
  std::string reading(std::string_view reply) const override { return laudaReading(reply); }
};

class HaakeBath final : public TwoStepBath {
 public:
  static constexpr int kBytePauseMs = 20;
  static constexpr int kSettleMs = 750;
  static constexpr double kLowest = -99.99, kHighest = 999.99;  // what five characters hold

  HaakeBath();
  void onWatchdog() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  SetpointRange setpointRange() const override { return {kLowest, kHighest}; }
  void sendSetpoint(const std::string& text) override;
  bool setpointPending() const { return pending_; }

 protected:
  void writeStep() override;
  void next() override;
  std::string reading(std::string_view reply) const override { return haakeReading(reply); }

 private:
  bool pending_ = false;
  double pendingValue_ = 0;
};

}  // namespace vantrel
