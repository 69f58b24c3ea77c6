// RT-31 on a fake port: commands go out one byte at a time, 5 ms apart, through scheduled engine
// steps that Close cancels.
#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"
#include "devices/readouts/rt31.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;

TEST(RT31, StartSequenceIsPacedByteByByte) {
  ProtocolRig rig(std::make_unique<RT31>());
  ASSERT_TRUE(rig.engine.instrument().setSetting("Sensor", "K"));
  ASSERT_EQ(rig.start(), OpenOk);
  // Byte times: never two within 5 ms, and the pauses after each command.
  std::vector<std::int64_t> times;
  std::string bytes;
  for (int ms = 0; ms < 2000; ++ms) {
    if (ms > 0) rig.run(1, 1);
    else rig.engine.runDueActions();  // what is due at once goes out at once
    for (const auto& w : rig.port.writes) {
      ASSERT_EQ(w.size(), 1u) << "a burst was written";
      times.push_back(rig.clock.nowMs());
      bytes += w;
    }
    rig.port.takeWritten();
  }
  EXPECT_EQ(bytes, "HR\rIN A\rUN C\rSE K\rMEASURE\r");
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 5);  // 5 ms between bytes
  // "HR" CR ends at 10 ms; "IN A" starts 50 ms later.
  EXPECT_EQ(times[3] - times[2], 50);
  // The sensor settles 1.5 s before the measurement.
  const std::size_t measure = bytes.find("MEASURE");
  EXPECT_EQ(times[measure] - times[measure - 1], 1500);
  EXPECT_TRUE(rig.logHas("HR   1"));
  EXPECT_GE(rig.port.purgeReceiveCount, 1);
}

TEST(RT31, ReadingsOfBothInputsAndNonNumbers) {
  ProtocolRig rig(std::make_unique<RT31>());
  ASSERT_TRUE(rig.engine.instrument().setSetting("Input B Units", "Ohms"));
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(2000);
  rig.answer("25.004\r\n");
  EXPECT_EQ(rig.value(0), "25.004");
  EXPECT_EQ(rig.units(0), "C");
  rig.port.takeWritten();
  rig.run(1000);
  EXPECT_EQ(rig.port.takeWritten(), "IN B\rUN OH\rMEASURE\r");
  rig.answer("\n109.73\r");  // the LF of the previous line ending
  EXPECT_EQ(rig.value(1), "109.73");
  EXPECT_EQ(rig.units(1), "Ohms");
  rig.run(1000);
  for (const char* bad : {"OVER\r", "\r", "25.0.1\r", "1234567890.12\r"}) {
    rig.answer(bad);
    EXPECT_EQ(rig.value(0), kInvalidReading) << bad;
    rig.run(1000);
    rig.answer("25.0\r");  // B0
    rig.run(1000);
  }
}

TEST(RT31, CloseCancelsBytesStillQueued) {
  ProtocolRig rig(std::make_unique<RT31>());
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(7, 1);  // "H" and "R" out
  rig.engine.close();
  rig.run(3000);
  EXPECT_EQ(rig.port.takeWritten(), "HRLOCAL\r");
}

TEST(RT31, SilenceMarksTheRowAndMeasuresTheNext) {
  ProtocolRig rig(std::make_unique<RT31>());
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(2000);
  rig.port.takeWritten();
  rig.run(RT31::kReplyTimeoutMs + 1000);
  EXPECT_EQ(rig.value(0), kInvalidReading);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.port.takeWritten(), "IN B\rUN C\rMEASURE\r");
}

TEST(RT31, ASettingOutsideItsListChangesNothing) {
  RT31 rt;
  auto valueOf = [&](const std::string& name) {
    for (const auto& d : rt.settings())
      if (d.name == name) return d.value;
    return std::string("(not listed)");
  };
  ASSERT_TRUE(rt.setSetting("Sensor", "T"));
  ASSERT_TRUE(rt.setSetting("Input B Units", "mV"));
  const std::pair<const char*, const char*> refused[] = {{"Sensor", "Q"},          {"Sensor", "prt"},
                                                         {"Sensor", ""},           {"Input B Units", "Celsius"},
                                                         {"Input B Units", "OH"},  {"Input C Units", "C"}};
  for (const auto& [name, value] : refused) EXPECT_FALSE(rt.setSetting(name, value)) << name << "=" << value;
  EXPECT_EQ(valueOf("Sensor"), "T");
  EXPECT_EQ(valueOf("Input A Units"), "C");
  EXPECT_EQ(valueOf("Input B Units"), "mV");
}

}  // namespace
}  // namespace vantrel
