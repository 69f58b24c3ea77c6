#pragma once
// Writes commands one byte at a time with a fixed gap between bytes, for instruments whose input
// cannot take a burst. Every byte goes out as a scheduled engine step, so Start, Remove and Close
// cancel what is still queued and nothing ever sleeps.
#include <cstdint>
#include <functional>
#include <string>

namespace vantrel {

class DeviceEngine;

class PacedSender {
 public:
  PacedSender(DeviceEngine& engine, int byteGapMs) : engine_(engine), byteGapMs_(byteGapMs) {}

  // Starts a new sequence now (after Start, a time-out or a reply).
  void restart();
  // Queues `bytes` after what is already queued; then `gapMs` passes before the next entry.
  // `onSent` runs right after the last byte.
  void queue(std::string bytes, int gapMs, std::function<void()> onSent = {});
  // Queues an action at the current end of the sequence, then `gapMs`.
  void queueAction(std::function<void()> action, int gapMs = 0);
  // Milliseconds from the start of the sequence to its current end.
  std::int64_t lengthMs() const { return cursorMs_; }

 private:
  // Delay from now to `offsetMs` after the start of the sequence.
  std::int64_t delayTo(std::int64_t offsetMs) const;

  DeviceEngine& engine_;
  int byteGapMs_;
  std::int64_t startMs_ = 0;
  std::int64_t cursorMs_ = 0;
};

}  // namespace vantrel
