#pragma once
// Minimal instruments that exercise the framework's two poll engines. They talk to the
// "test-line" and "test-binary" simulator profiles.
#include <cstring>
#include <string>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel::testing {

// Block cycle: sends "READ?" CR LF, a reply line "+25.000" CR LF is the value of its one row.
class LineTestInstrument final : public Instrument {
 public:
  explicit LineTestInstrument(int watchdogMs = 0) : Instrument(makeInfo(watchdogMs)) {}
  void attached() override { engine().setRows({"Chan 1"}); }
  void begin() override { engine().send("READ?\r\n"); }
  void onReply(std::string_view reply) override {
    std::string text(reply);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    replies.push_back(text);
    engine().publish(0, parseInstrumentFloat(text) ? toUserDecimal(text) : kInvalidReading, "C");
    engine().logReply(text);
    engine().send("READ?\r\n");
  }
  void onWatchdog() override { engine().send("READ?\r\n"); }
  std::vector<std::string> replies;

 private:
  static InstrumentInfo makeInfo(int watchdogMs) {
    InstrumentInfo info;
    info.title = "TEST LINE";
    info.timerMs = 50;
    info.watchdogMs = watchdogMs;
    return info;
  }
};

// Block cycle, binary: sends "r"; the reply is 5 bytes, an ACK and a little-endian float.
class BinaryTestInstrument final : public Instrument {
 public:
  BinaryTestInstrument() : Instrument(makeInfo()) {}
  void attached() override { engine().setRows({"Chan 1"}); }
  void begin() override {
    engine().setExpectedCount(5);
    engine().send("r");
  }
  void onReply(std::string_view reply) override {
    replies.emplace_back(reply);
    float v = 0;
    if (reply.size() == 5) std::memcpy(&v, reply.data() + 1, 4);
    engine().publish(0, formatFixed(v, 3), "");
    engine().send("r");
  }
  std::vector<std::string> replies;

 private:
  static InstrumentInfo makeInfo() {
    InstrumentInfo info;
    info.title = "TEST BINARY";
    info.timerMs = 50;
    info.framing.byCount = true;
    return info;
  }
};

// Scan cycle over three channels: "CH n" LF then "READ?" LF; the reply is the active channel's
// value. Only the first channel is enabled at Start.
class ScanTestInstrument final : public Instrument {
 public:
  explicit ScanTestInstrument(int watchdogMs = 5000) : Instrument(makeInfo(watchdogMs)) {}
  void attached() override {}
  std::vector<bool> defaultEnabled(std::size_t rows) const override {
    std::vector<bool> flags(rows, false);
    if (!flags.empty()) flags[0] = true;
    return flags;
  }
  void applySettings() override { engine().setRows({"Chan 1", "Chan 2", "Chan 3"}); }
  void begin() override {
    if (engine().rows().empty()) return;  // idles until its channel list is built
    engine().setActiveChannel(0);
    selectAndRead();
  }
  void onReply(std::string_view reply) override {
    if (engine().lastCommand() == "READ?\n") {
      const std::string text(reply);
      engine().publish(engine().activeChannel(), parseInstrumentFloat(text) ? toUserDecimal(text) : kInvalidReading, "C");
    }
    const int next = engine().nextEnabledRow(engine().activeChannel());
    if (next < 0) return;  // nothing enabled: wait
    engine().setActiveChannel(next);
    selectAndRead();
  }
  void onWatchdog() override { engine().send("READ?\n"); }

 private:
  void selectAndRead() {
    engine().send("CH " + std::to_string(engine().activeChannel() + 1) + "\n");
    engine().log("CH " + std::to_string(engine().activeChannel() + 1));
    engine().sendAfter(20, "READ?\n");
  }
  static InstrumentInfo makeInfo(int watchdogMs) {
    InstrumentInfo info;
    info.title = "TEST SCAN";
    info.cycle = CycleKind::Scan;
    info.timerMs = 100;
    info.watchdogMs = watchdogMs;
    info.toggles = true;
    info.tickColumn = 6;
    info.hasGraph = false;
    info.framing.dropped = std::string("\0 ", 2);
    info.framing.cut = 2;
    return info;
  }
};

}  // namespace vantrel::testing
