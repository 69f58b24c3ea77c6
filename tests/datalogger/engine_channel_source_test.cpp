// The datalogger reads a poll engine through the adapter and hands set-points to it.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/text_tables.h"
#include "datalogger/engine_channel_source.h"
#include "support/fake_serial_port.h"
#include "support/test_instruments.h"

namespace vantrel {
namespace {

// A source that records the set-points its instrument was given; refuses anything above 200.
class SetpointInstrument final : public Instrument {
 public:
  SetpointInstrument() : Instrument(makeInfo()) {}
  void attached() override { engine().setRows({"Proc Var", "Setpoint"}); }
  std::string refuseSetpoint(double value, const std::string&) const override {
    return value > 200 ? "Out of range" : "";
  }
  void begin() override {}
  void onReply(std::string_view) override {}
  void sendSetpoint(const std::string& text) override { written.push_back(text); }
  std::vector<std::string> written;

 private:
  static InstrumentInfo makeInfo() {
    InstrumentInfo info;
    info.title = "TEST SOURCE";
    info.setpointProvider = true;
    return info;
  }
};

TEST(EngineChannelSource, ShowsTheEnginesRowsAndActiveChannel) {
  appState() = AppState{};
  FillDefaults();
  testing::FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine(std::make_unique<testing::ScanTestInstrument>(), port, clock);
  engine.instrument().applySettings();
  EngineChannelSource source(engine, 3, "TRT37Window", "COM5");
  EXPECT_EQ(source.activeIndicator(), "");
  engine.setActiveChannel(1);
  EXPECT_EQ(source.activeIndicator(), "2");
  // Before Start, with no row ticked, the rows Start would tick (the first only, for this
  // instrument); once a row is ticked, or the device started, the engine's own rows.
  EXPECT_FALSE(source.started());
  ASSERT_EQ(source.rows().size(), engine.rows().size());
  EXPECT_TRUE(source.rows()[0].isEnabled());
  EXPECT_FALSE(source.rows()[1].isEnabled());
  EXPECT_EQ(source.rows()[2].name, engine.rows()[2].name);
  engine.setEnabled(1, true);
  EXPECT_EQ(&source.rows(), &engine.rows());
  engine.publish(1, "-1000", "");
  EXPECT_TRUE(source.started());  // a reading was published
  EXPECT_EQ(source.deviceNumber(), 3);
  EXPECT_EQ(source.portCaption(), "COM5");
}

TEST(EngineChannelSource, HandOverWritesTheFieldAndSends) {
  appState() = AppState{};
  FillDefaults();
  testing::FakeSerialPort port;
  ManualClock clock;
  DeviceEngine engine(std::make_unique<SetpointInstrument>(), port, clock);
  auto& instrument = static_cast<SetpointInstrument&>(engine.instrument());
  EngineChannelSource source(engine, 1, "THart7012Window", "COM4");
  source.handOverSetpoint("150.5");
  EXPECT_EQ(engine.setpointField(), "150.5");
  EXPECT_EQ(instrument.written, std::vector<std::string>{"150.5"});
  EXPECT_EQ(source.lastRefusal(), "");
  source.handOverSetpoint("250");
  EXPECT_EQ(source.lastRefusal(), "Out of range");
  EXPECT_EQ(instrument.written.size(), 1u);
}

}  // namespace
}  // namespace vantrel
