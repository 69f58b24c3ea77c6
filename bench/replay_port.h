#pragma once
// A serial port that replays one reply over and over (or two in turn, so that a value changes
// with every reply), without allocating, so a benchmark measures the engine and not the port.
#include <string>

#include "devices/framework/serial_port.h"

namespace vantrel::bench {

class ReplayPort final : public SerialPort {
 public:
  explicit ReplayPort(std::string reply) : replies_{reply, std::move(reply)} {}
  ReplayPort(std::string first, std::string second) : replies_{std::move(first), std::move(second)} {}
  void arm() {
    which_ ^= 1;
    pos_ = 0;
    waiting_ = replies_[which_].size();
  }
  int open(const std::string&) override { open_ = true; return OpenOk; }
  bool isOpen() const override { return open_; }
  bool readSettings() override { return true; }
  void applySettings(const SerialSettings&) override {}
  void setQueueSizes(int, int) override {}
  void raiseRts() override {}
  void raiseDtr() override {}
  std::size_t bytesWaiting() override { return waiting_; }
  int readByte() override {
    if (!waiting_) return -1;
    --waiting_;
    return static_cast<unsigned char>(replies_[which_][pos_++]);
  }
  void write(std::string_view) override {}
  void purgeReceive() override { waiting_ = 0; }
  void purgeTransmit() override {}
  void close() override { open_ = false; }
  std::string lastErrorText() const override { return {}; }

 private:
  std::string replies_[2];
  int which_ = 1;
  std::size_t pos_ = 0, waiting_ = 0;
  bool open_ = false;
};

}  // namespace vantrel::bench
