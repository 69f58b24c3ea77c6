/*
 * Turns commands into one scheduled engine step per byte, each timed as an offset from the
 * sequence start that restart sets, so queued entries follow each other at fixed gaps.
 */
#include "devices/readouts/paced_sender.h"

#include <algorithm>

#include "devices/framework/device_engine.h"

namespace vantrel {

void PacedSender::restart() {
  startMs_ = engine_.clock().nowMs();
  cursorMs_ = 0;
}

std::int64_t PacedSender::delayTo(std::int64_t offsetMs) const {
  // An offset already past gets zero delay; later offsets are still measured from startMs_.
  return std::max<std::int64_t>(0, startMs_ + offsetMs - engine_.clock().nowMs());
}

void PacedSender::queue(std::string bytes, int gapMs, std::function<void()> onSent) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool last = i + 1 == bytes.size();
    engine_.after(delayTo(cursorMs_), [this, byte = bytes[i], last, onSent] {
      engine_.send(std::string_view(&byte, 1));
      if (last && onSent) onSent();
    });
    // The byte gap follows every byte but the last, where gapMs takes over: 3 bytes at gap 10,
    // then 50, go at 0, 10 and 20 and leave the cursor at 70.
    if (!last) cursorMs_ += byteGapMs_;
  }
  cursorMs_ += gapMs;
}

void PacedSender::queueAction(std::function<void()> action, int gapMs) {
  engine_.after(delayTo(cursorMs_), std::move(action));
  cursorMs_ += gapMs;
}

}  // namespace vantrel
