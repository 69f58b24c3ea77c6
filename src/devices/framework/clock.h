#pragma once
// Time source of the poll engines, injected so tests can drive time by hand.
#include <cstdint>

namespace vantrel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds, for time-outs and pauses.
  virtual std::int64_t nowMs() const = 0;
  // Local wall-clock time as days since 1899-12-30 (fraction = time of day).
  virtual double now() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowMs() const override;
  double now() const override;
};

// A clock tests move forward explicitly. Wall time follows the monotonic time.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double startDateTime = 46000.5) : start_(startDateTime) {}
  std::int64_t nowMs() const override { return ms_; }
  double now() const override { return start_ + static_cast<double>(ms_) / 86400000.0; }
  void advance(std::int64_t ms) { ms_ += ms; }

 private:
  double start_;
  std::int64_t ms_ = 0;
};

}  // namespace vantrel
