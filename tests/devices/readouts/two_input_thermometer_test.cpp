// Tempmaster and Labcal Plus on a fake port: the six-command cycle, status characters, and the
// reply time-out that marks a silent input "-1000".
#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"
#include "devices/readouts/two_input_thermometer.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;

struct TwoInputRig : ProtocolRig {
  explicit TwoInputRig(const TwoInputModel& model) : ProtocolRig(std::make_unique<TwoInputThermometer>(model)) {}
  // Runs the cycle up to and including the "MEASURE" of the input A (0) or B (1).
  // The command list goes one command every 500 ms.
  void runToMeasure() { run(2 * 500); }
};

TEST(TwoInputThermometer, CycleOfSixCommandsWithLfCr) {
  TwoInputRig rig(tempmasterModel());
  ASSERT_TRUE(rig.engine.instrument().setSetting("Input B Units", "Kelvin"));
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(980);
  EXPECT_EQ(rig.port.takeWritten(), "INPUT A\n\rUNITS C\n\r");
  rig.run(20);
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE\n\r") << "one command every 500 ms";
  rig.run(2000);  // the cycle holds while the measurement is unanswered
  EXPECT_EQ(rig.port.takeWritten(), "");
  rig.answer("0 25.001,\n\r");  // spaces, commas and LF are never stored
  EXPECT_EQ(rig.value(0), "25.001");
  EXPECT_EQ(rig.units(0), "CEL");
  rig.run(500);
  rig.runToMeasure();
  EXPECT_EQ(rig.port.takeWritten(), "INPUT B\n\rUNITS K\n\rMEASURE\n\r");
  rig.answer("0298.2\r");
  EXPECT_EQ(rig.value(1), "298.2");
  EXPECT_EQ(rig.units(1), "KEL");
  rig.run(500);
  EXPECT_EQ(rig.port.takeWritten(), "INPUT A\n\r");
}

TEST(TwoInputThermometer, StatusOtherThanZeroOrNonNumberIsInvalid) {
  struct Case {
    const char* reply;
    const char* value;
    const char* logged;   // Labcal's status line
  };
  const Case cases[] = {
      {"025.5\r", "25.5", "Status: Data OK"},
      {"325.5\r", "-1000", "Status: Broken Probe"},
      {"6\r", "-1000", "Status: TC mVolts out of range"},
      {"0abc\r", "-1000", "Status: Data OK"},
      {"9\r", "-1000", "Status: 9"},
  };
  for (const auto& c : cases) {
    TwoInputRig rig(labcalPlusModel());
    ASSERT_EQ(rig.start(), OpenOk);
    rig.runToMeasure();
    rig.answer(c.reply);
    EXPECT_EQ(rig.value(0), c.value) << c.reply;
    EXPECT_TRUE(rig.logHas(c.logged)) << c.reply;
  }
}

TEST(TwoInputThermometer, RepliesToOtherCommandsAreNoReading) {
  TwoInputRig rig(labcalPlusModel());
  ASSERT_EQ(rig.start(), OpenOk);
  rig.answer("025.0\r");   // answers "INPUT A"
  rig.run(500);
  rig.answer("026.0\r");   // answers "UNITS C"
  EXPECT_EQ(rig.value(0), "");
  EXPECT_TRUE(rig.logHas("Status: Data OK"));
  rig.run(500);
  rig.answer("027.0\r");
  EXPECT_EQ(rig.value(0), "27.0");
}

TEST(TwoInputThermometer, SilenceMarksTheInputAndTheCycleGoesOn) {
  TwoInputRig rig(tempmasterModel());
  ASSERT_EQ(rig.start(), OpenOk);
  rig.runToMeasure();
  rig.answer("025.0\r");
  rig.run(500);
  rig.runToMeasure();  // B measured, no reply
  rig.port.takeWritten();
  rig.run(TwoInputThermometer::kReplyTimeoutMs + 600);
  EXPECT_EQ(rig.value(1), kInvalidReading);
  EXPECT_EQ(rig.value(0), "25.0");
  EXPECT_TRUE(rig.logHas("Restarted: "));
  EXPECT_EQ(rig.port.takeWritten().substr(0, 9), "INPUT A\n\r");
}

TEST(TwoInputThermometer, UnitChoicesPerModel) {
  TwoInputThermometer tempmaster(tempmasterModel());
  EXPECT_FALSE(tempmaster.setSetting("Input A Units", "mV"));
  EXPECT_FALSE(tempmaster.setSetting("Input C Units", "Kelvin"));
  TwoInputRig rig(labcalPlusModel());
  ASSERT_TRUE(rig.engine.instrument().setSetting("Input A Units", "mV"));
  ASSERT_EQ(rig.start(), OpenOk);
  rig.runToMeasure();
  EXPECT_EQ(rig.port.takeWritten(), "INPUT A\n\rUNITS mV\n\rMEASURE\n\r");
  rig.answer("01.2931\r");
  EXPECT_EQ(rig.units(0), "mV");
}

TEST(TwoInputThermometer, CloseCancelsTheCycleAndSaysLocal) {
  TwoInputRig rig(tempmasterModel());
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(100);
  rig.engine.close();
  rig.run(3000);
  EXPECT_EQ(rig.port.takeWritten(), "INPUT A\n\rLOCAL\n\r");
}

}  // namespace
}  // namespace vantrel
