// How a reply ends: a shortest length before the terminator counts, a two-byte end (LF then CR),
// and an instrument's own message for a set-point that is no number.
#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "devices/framework/device_engine.h"
#include "support/fake_serial_port.h"

namespace vantrel {
namespace {

using testing::FakeSerialPort;

// Records every reply the engine hands over.
class FramedInstrument final : public Instrument {
 public:
  FramedInstrument(Framing framing, std::string ownMessage)
      : Instrument(makeInfo(std::move(framing))), ownMessage_(std::move(ownMessage)) {}
  void attached() override { engine().setRows({"Setpoint", "Proc Var"}); }
  void begin() override {}
  void onReply(std::string_view reply) override { replies.emplace_back(reply); }
  std::string notANumberMessage() const override { return ownMessage_; }
  void sendSetpoint(const std::string& text) override { sent.push_back(text); }
  std::vector<std::string> replies, sent;

 private:
  static InstrumentInfo makeInfo(Framing framing) {
    InstrumentInfo info;
    info.setpointProvider = true;
    info.framing = std::move(framing);
    return info;
  }
  std::string ownMessage_;
};

struct Rig {
  FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  explicit Rig(Framing framing, std::string ownMessage = {})
      : engine(std::make_unique<FramedInstrument>(std::move(framing), std::move(ownMessage)), port, clock) {
    engine.setPortName("COM1");
    engine.start();
  }
  std::vector<std::string>& replies() { return static_cast<FramedInstrument&>(engine.instrument()).replies; }
  void receive(std::string_view bytes) {
    port.receive(bytes);
    engine.tick();
  }
};

Framing tecalLike() {
  Framing f;
  f.terminator = '\n';
  f.dropped = std::string("\0\r", 2);
  f.minLength = 6;
  return f;
}

Framing druckLike() {
  Framing f;
  f.terminator = '\r';
  f.lead = '\n';
  f.dropped = " ";
  f.cut = 2;
  return f;
}

struct EndCase {
  const char* name;
  Framing (*framing)();
  std::string wire;
  std::vector<std::string> replies;
};

class ReplyEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ReplyEnd, CompletesOnlyWhereTheInstrumentsLineEnds) {
  const EndCase& c = GetParam();
  // Whole, and split at every byte boundary: the same replies.
  for (std::size_t split = 0; split <= c.wire.size(); ++split) {
    Rig rig(c.framing());
    rig.receive(c.wire.substr(0, split));
    rig.receive(c.wire.substr(split));
    EXPECT_EQ(rig.replies(), c.replies) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplyEnd,
    ::testing::Values(
        // More than five bytes stored: a lone LF or a short line waits for more.
        EndCase{"ShortLineWaits", tecalLike, "=25\n", {}},
        EndCase{"LeadingLfIsKeptAsData", tecalLike, "\nA=2500\n", {"\nA=2500"}},
        EndCase{"SixBytesComplete", tecalLike, "A=2500\n", {"A=2500"}},
        EndCase{"DroppedBytesDoNotCount", tecalLike, std::string("A\0\r=25\n", 7), {}},
        EndCase{"TwoInARow", tecalLike, "s=2500\nA=2498\n", {"s=2500", "A=2498"}},
        // LF then CR: a CR alone, or CR LF the other way round, does not end the line.
        EndCase{"LfThenCr", druckLike, "*00OP=25.000\n\r", {"*00OP=25.000"}},
        EndCase{"CrLfDoesNotEnd", druckLike, "*00OP=25.000\r\n", {}},
        EndCase{"CrAloneDoesNotEnd", druckLike, "A=1\rB=2\n\r", {"A=1\rB=2"}},
        EndCase{"SpaceBetweenLfAndCrIsDropped", druckLike, "*00OR= 24.9\n \r", {"*00OR=24.9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyEnd, OverlongLineWithATwoByteEndIsDiscardedAndTheNextReads) {
  Rig rig(druckLike());
  rig.receive(std::string(250, '7') + "\n\r");
  rig.receive("*00OR=1.5\n\r");
  EXPECT_EQ(rig.replies(), std::vector<std::string>{"*00OR=1.5"});
}

TEST(SetpointNotANumber, TheInstrumentsOwnMessageReplacesTheGeneralOne) {
  Rig own(tecalLike(), "Invalid Temeperature");
  own.engine.setSetpointField("hot");
  EXPECT_EQ(own.engine.sendSetpoint(), "Invalid Temeperature");
  Rig general(tecalLike());
  general.engine.setSetpointField("hot");
  EXPECT_EQ(general.engine.sendSetpoint(), "hot " + Message(38));
  for (Rig* rig : {&own, &general})
    EXPECT_TRUE(static_cast<FramedInstrument&>(rig->engine.instrument()).sent.empty());
  // A number still goes through.
  own.engine.setSetpointField("25");
  EXPECT_EQ(own.engine.sendSetpoint(), "");
}

}  // namespace
}  // namespace vantrel
