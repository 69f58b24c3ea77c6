// The set-point field and "Send": the one path by which a set-point reaches an instrument.
#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "devices/framework/date_time.h"
#include "devices/framework/device_engine.h"
#include "support/fake_serial_port.h"

namespace vantrel {
namespace {

using testing::FakeSerialPort;

// Records what "Send" hands over; refuses values above a limit, as a member with a range does.
class RecordingSource final : public Instrument {
 public:
  // The provider flag lands in InstrumentInfo::setpointProvider; the one test that passes false
  // expects the engine to refuse every set-point without reaching sendSetpoint.
  explicit RecordingSource(bool provider = true) : Instrument(makeInfo(provider)) {}
  void attached() override { engine().setRows({"Setpoint", "Proc Var"}); }
  void begin() override {}
  void onReply(std::string_view) override {}
  // An empty return accepts the value and any other text is the refusal. The comparison is strict,
  // so with ownLimit at 500 a value of 600 gets "too hot" and 500 itself would pass.
  std::string refuseSetpoint(double value, const std::string&) const override {
    return value > ownLimit ? "too hot" : "";
  }
  double ownLimit = 500;
  // Records the text instead of writing to the port, so tests read what the engine hands over from
  // this vector.
  void sendSetpoint(const std::string& text) override { sent.push_back(text); }
  std::vector<std::string> sent;

 private:
  // Static because it runs in the base-class initializer, before the object itself exists.
  static InstrumentInfo makeInfo(bool provider) {
    InstrumentInfo info;
    info.setpointProvider = provider;
    return info;
  }
};

// Members are initialised in declaration order, so port and clock must stay above engine, whose
// constructor takes them.
struct Rig {
  FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine;
  explicit Rig(bool provider = true) : engine(std::make_unique<RecordingSource>(provider), port, clock) {}
  RecordingSource& source() { return static_cast<RecordingSource&>(engine.instrument()); }
  // Writes the field, then sends; an empty result means the value was accepted and handed on.
  std::string send(const std::string& field) {
    engine.setSetpointField(field);
    return engine.sendSetpoint();
  }
};

// saved reads the separator before the constructor body replaces it; the destructor restores it so
// later tests are unaffected.
struct SeparatorScope {
  char saved = userFormats().decimalSeparator;
  explicit SeparatorScope(char separator) { userFormats().decimalSeparator = separator; }
  ~SeparatorScope() { userFormats().decimalSeparator = saved; }
};

struct AcceptCase {
  const char* field;
  char separator;
  const char* handedOver;  // the instrument text
};

class SetpointAccepted : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(SetpointAccepted, ReachesTheInstrumentWithAPointAsDecimalSeparator) {
  const AcceptCase& c = GetParam();
  SeparatorScope scope(c.separator);
  Rig rig;
  EXPECT_EQ(rig.send(c.field), "");
  EXPECT_EQ(rig.source().sent, std::vector<std::string>{c.handedOver});
  EXPECT_EQ(rig.engine.setpointField(), c.field);  // the field keeps what the user wrote
}

// With ',' both "25,5" and "25.5" reach the instrument as "25.5"; surrounding spaces are trimmed
// and a leading "+" dropped, so "+5" is handed over as "5".
INSTANTIATE_TEST_SUITE_P(Texts, SetpointAccepted,
                         ::testing::Values(AcceptCase{"25", '.', "25"}, AcceptCase{"25.5", '.', "25.5"},
                                           AcceptCase{"25,5", ',', "25.5"}, AcceptCase{"25.5", ',', "25.5"},
                                           AcceptCase{"-10,25", ',', "-10.25"}, AcceptCase{" 37.5 ", '.', "37.5"},
                                           AcceptCase{"+5", '.', "5"}, AcceptCase{"-0.5", '.', "-0.5"}));

struct RefuseCase {
  const char* field;
  char separator;
};

class SetpointRefused : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(SetpointRefused, SendsNothingAndSaysWhy) {
  const RefuseCase& c = GetParam();
  SeparatorScope scope(c.separator);
  Rig rig;
  const std::string message = rig.send(c.field);
  // The refusal starts with the field as typed, then a space and a fixed table message.
  EXPECT_EQ(message, std::string(c.field) + " " + Message(38));
  EXPECT_TRUE(rig.source().sent.empty());
}

// Exponents, "nan", doubled or trailing signs, inner spaces, a comma under '.', two separators and
// stray bytes are refused, as is "25,5.1" under ','.
INSTANTIATE_TEST_SUITE_P(Texts, SetpointRefused,
                         ::testing::Values(RefuseCase{"", '.'}, RefuseCase{"   ", '.'}, RefuseCase{"12x", '.'},
                                           RefuseCase{"1e3", '.'}, RefuseCase{"25,5", '.'}, RefuseCase{"2.5.1", '.'},
                                           RefuseCase{"--5", '.'}, RefuseCase{"5-", '.'}, RefuseCase{".", '.'},
                                           RefuseCase{"-", '.'}, RefuseCase{"2 5", '.'}, RefuseCase{"25,5.1", ','},
                                           RefuseCase{"nan", '.'}, RefuseCase{"\xff\x01", '.'}));

TEST(SetpointField, TheInstrumentsOwnLimitIsShownAndNothingIsSent) {
  Rig rig;
  EXPECT_EQ(rig.send("600"), "too hot");
  EXPECT_TRUE(rig.source().sent.empty());
  EXPECT_EQ(rig.send("400"), "");
  EXPECT_EQ(rig.source().sent, std::vector<std::string>{"400"});
}

// A source without a range of its own takes -200 to 1200 (both ends included); its own check
// speaks first.
TEST(SetpointField, TheDefaultRangeRefusesWhatNoSourceReaches) {
  Rig rig;
  // With the own limit far away, only the engine's default range can refuse; both ends pass while
  // 1200.001 and -200.5 are refused.
  rig.source().ownLimit = 1e12;
  for (const char* inside : {"-200", "1200", "0", "-199.99", "1199.999"}) EXPECT_EQ(rig.send(inside), "") << inside;
  for (const char* outside : {"1200.001", "-200.5", "99999999", "123456.78", "-1000"}) {
    const std::string message = rig.send(outside);
    EXPECT_NE(message.find("outside the set-point range"), std::string::npos) << outside << ": " << message;
    EXPECT_NE(message.find("-200 to 1200"), std::string::npos) << message;
    // rfind at position 0 only matches a prefix, so this checks the message begins with the typed
    // value.
    EXPECT_EQ(message.rfind(outside, 0), 0u) << message;  // the message names the value
  }
  EXPECT_EQ(rig.source().sent, (std::vector<std::string>{"-200", "1200", "0", "-199.99", "1199.999"}));
  rig.source().ownLimit = 500;
  // 1500 is past both the default range and the own limit of 500, and the own text is what comes
  // back.
  EXPECT_EQ(rig.send("1500"), "too hot");
}

TEST(SetpointField, WritingTheFieldSendsNothingAndTellsTheObserverOnlyOfChanges) {
  Rig rig;
  int told = 0;
  rig.engine.setSetpointObserver([&] { ++told; });
  rig.engine.setSetpointField("30");
  // The same text a second time is no change, so the observer count stays at one.
  rig.engine.setSetpointField("30");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(rig.source().sent.empty());
  EXPECT_TRUE(rig.port.written.empty());
}

TEST(SetpointField, AnInstrumentThatIsNoSourceRefusesEverySetpoint) {
  Rig rig(false);
  EXPECT_FALSE(rig.send("25").empty());
  EXPECT_TRUE(rig.source().sent.empty());
}

}  // namespace
}  // namespace vantrel
