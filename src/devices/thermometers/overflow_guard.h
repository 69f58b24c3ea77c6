#pragma once
// Follows the receive buffer's line assembly byte by byte, so an instrument can tell that a
// completed line is only the tail of a line that overflowed the buffer. Such a tail is not a
// reply: its text is whatever happened to follow the first 190 bytes and could look like a value.
#include <cstddef>
#include <cstdint>

#include "devices/framework/instrument.h"
#include "devices/framework/receive_buffer.h"

namespace vantrel {

class OverflowGuard {
 public:
  // The buffer was cleared (start, watchdog, purge).
  void reset() {
    count_ = 0;
    overflowed_ = false;
    lastOverflowed_ = false;
  }
  // Every received byte, in order, before the engine frames it.
  void onByte(std::uint8_t byte, const Framing& framing) {
    const bool terminator = byte == framing.terminator;
    if (!terminator && framing.dropped.find(static_cast<char>(byte)) != std::string::npos) return;
    if (++count_ > ReceiveBuffer::kOverflowAt) {
      // The buffer empties here; a terminator that overflowed completes no line.
      count_ = 0;
      overflowed_ = true;
      return;
    }
    if (terminator) {
      lastOverflowed_ = overflowed_;
      overflowed_ = false;
      count_ = 0;
    }
  }
  // The line just completed began in a line that overflowed.
  bool lastLineOverflowed() const { return lastOverflowed_; }

 private:
  std::size_t count_ = 0;
  bool overflowed_ = false;
  bool lastOverflowed_ = false;
};

}  // namespace vantrel
