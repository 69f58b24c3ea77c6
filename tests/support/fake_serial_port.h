/*
 * The public knob fields decide what open and readSettings report, while the counters and copies
 * record each call the code under test makes. A test queues bytes with receive, the code drains
 * them one at a time through bytesWaiting and readByte, and takeWritten hands back everything
 * written and clears it so the next exchange starts empty. open marks the port open only when
 * openResult equals OpenOk, and close and purgeReceive change state the way a real port would.
 */
#pragma once
// In-memory serial port for unit tests: bytes queued by the test are "received"; writes are
// recorded.
#include <deque>
#include <string>
#include <vector>

#include "devices/framework/serial_port.h"

namespace vantrel::testing {

class FakeSerialPort final : public SerialPort {
 public:
  // Behaviour knobs.
  int openResult = OpenOk;
  bool settingsReadable = true;
  std::string errorText;

  // What happened.
  std::string openedName;
  int openCount = 0;
  int closeCount = 0;
  int purgeReceiveCount = 0;
  bool settingsApplied = false;
  SerialSettings applied;
  bool rts = false, dtr = false;
  std::string written;               // every byte written, in order
  std::vector<std::string> writes;   // one entry per write call

  void receive(std::string_view bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
  // The swap empties written, and writes is cleared with it, so both views of the output start
  // over together.
  std::string takeWritten() { std::string w; w.swap(written); writes.clear(); return w; }

  int open(const std::string& name) override {
    openedName = name;
    ++openCount;
    // A failing openResult still counts the attempt and keeps the name, but the port stays closed.
    if (openResult == OpenOk) open_ = true;
    return openResult;
  }
  bool isOpen() const override { return open_; }
  bool readSettings() override { return settingsReadable; }
  void applySettings(const SerialSettings& s) override { settingsApplied = true; applied = s; }
  void setQueueSizes(int, int) override {}
  void raiseRts() override { rts = true; }
  void raiseDtr() override { dtr = true; }
  std::size_t bytesWaiting() override { return incoming.size(); }
  // Returns the byte as 0 to 255, so a 0xFF byte can never be mistaken for the -1 that means
  // nothing is waiting.
  int readByte() override {
    if (incoming.empty()) return -1;
    const unsigned char b = static_cast<unsigned char>(incoming.front());
    incoming.pop_front();
    return b;
  }
  void write(std::string_view bytes) override {
    written.append(bytes);
    writes.emplace_back(bytes);
  }
  // Unread bytes are dropped, not delivered later, and the purge is counted.
  void purgeReceive() override { ++purgeReceiveCount; incoming.clear(); }
  void purgeTransmit() override {}
  void close() override { open_ = false; ++closeCount; }
  std::string lastErrorText() const override { return errorText; }

  std::deque<char> incoming;

 private:
  bool open_ = false;
};

}  // namespace vantrel::testing
