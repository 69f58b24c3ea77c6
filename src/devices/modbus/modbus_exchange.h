#pragma once
// One Modbus exchange on a device engine's line, shared by the serial controllers (RTU) and the
// TCP block: a single request outstanding, sent after whatever was left on the line is dropped,
// its reply awaited until its time-out, and asked again when the reply fails its check, up to
// kMaxTries times. Over TCP each request carries its own transaction id. `Request` is the caller's own record of what it asked; it carries the bytes
// in `frame`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devices/framework/device_engine.h"
#include "devices/modbus/modbus_members.h"

namespace vantrel::modbus {

template <class Request>
class Exchange {
 public:
  Request* outstanding() { return outstanding_ ? &*outstanding_ : nullptr; }
  const Request* outstanding() const { return outstanding_ ? &*outstanding_ : nullptr; }
  // Nothing awaited any more; the time of the last request is kept (the poll interval runs from it).
  void clear() { outstanding_.reset(); }
  std::int64_t sentAtMs() const { return sentAtMs_; }
  // The transaction id of the next TCP request: each its own, so a late reply to an earlier one
  // is never taken.
  std::uint16_t nextTransaction() { return ++transaction_; }

  // A new request, written in one call: a gap between bytes longer than 3.5 characters ends an
  // RTU frame. With `slowByteMs` it goes out first byte by byte at that spacing, then at once;
  // the time-out runs from the second copy.
  void send(DeviceEngine& engine, Request request, int slowByteMs = 0) {
    tries_ = 0;
    slowByteMs_ = slowByteMs;
    outstanding_ = std::move(request);
    write(engine);
  }

  // The reply failed its check: the same request goes again and true is returned, or false
  // once it has been asked kMaxTries times (a line that garbles every answer is silent).
  bool again(DeviceEngine& engine) {
    if (!outstanding_ || ++tries_ >= kMaxTries) {
      tries_ = 0;
      return false;
    }
    write(engine);
    return true;
  }

  // A request is outstanding and its reply has not come within `timeoutMs`.
  bool timedOut(const DeviceEngine& engine, std::int64_t timeoutMs) const {
    return outstanding_ && engine.clock().nowMs() - sentAtMs_ >= timeoutMs;
  }

  // The reply so far with `byte` added: what a reply-length rule is given.
  static std::string prefixWith(DeviceEngine& engine, std::uint8_t byte) {
    std::string prefix(engine.buffer().view());
    prefix.push_back(static_cast<char>(byte));
    return prefix;
  }

 private:
  void write(DeviceEngine& engine) {
    // Whatever is left on the line (a late reply, noise) must not be read as this request's reply.
    engine.purgeInput();
    engine.setExpectedCount(0);
    const std::string& frame = outstanding_->frame;
    if (slowByteMs_ > 0) {
      std::int64_t at = 0;
      for (char c : frame) {
        engine.sendAfter(at, std::string(1, c));
        at += slowByteMs_;
      }
      engine.sendAfter(at, frame);
      sentAtMs_ = engine.clock().nowMs() + at;
      return;
    }
    engine.send(frame);
    sentAtMs_ = engine.clock().nowMs();
  }

  std::optional<Request> outstanding_;
  std::int64_t sentAtMs_ = 0;
  int tries_ = 0;
  int slowByteMs_ = 0;
  std::uint16_t transaction_ = 0;
};

}  // namespace vantrel::modbus
