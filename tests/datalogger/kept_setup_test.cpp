// The test set-up handed from one datalogger to the next when an interface is loaded: settings and
// notes as they were, units under test, formats and the set-point and reference rows on the
// channels that still exist (whatever device numbers the new windows got), and a lost choice named
// when it is asked for again.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::Calibration;
using testing_support::CalibrationTest;
using testing_support::DataloggerRig;
using testing_support::FakeSource;

class KeptSetup : public CalibrationTest {
 protected:
  // The calibration rig with a set-up typed in: a serial and format on the unit's row, notes, the
  // set-point row (2) and reference row (3) chosen.
  KeptTestSetup typedSetup() {
    settings.spreadTolerance = "0.05";
    settings.setpoints[1] = "150";
    apply();
    UnitUnderTest unit;
    unit.serialNumber = "S-17";
    unit.model = "PT-9";
    rig.logger->setUnitUnderTest(Calibration::kUnit, unit);
    rig.logger->setRowFormat(Calibration::kUnit, "0.00");
    rig.logger->setTestMemo("bath 2, lid on");
    rig.logger->setTestComments({"first", "", "", "", "", "sixth"});
    return rig.logger->keptSetup();
  }

  // The next datalogger's devices, made in another order: the thermometer is device 1 now.
  FakeSource& addMeter(DataloggerRig& next, int device) {
    return next.add(device, "TRT37Window", "COM3").row("REF", "100.0").row("UUT", "100.1");
  }
  FakeSource& addBath(DataloggerRig& next, int device) {
    return next.add(device, "THart7012Window", "COM4").row("Proc Var", "100.0").row("Setpoint", "100.0");
  }
};

TEST_F(KeptSetup, ComesBackOnTheChannelsThatStillExistWhateverTheirDeviceNumbers) {
  const KeptTestSetup kept = typedSetup();
  DataloggerRig next;
  addMeter(next, 3);
  addBath(next, 4);
  next.logger->adoptSetup(kept);
  next.refresh();

  ASSERT_EQ(next.labels(), (std::vector<std::string>{"1 RT-37  REF COM3", "2 RT-37  UUT COM3", "3 Block  Proc Var COM4",
                                                     "4 Block  Setpoint COM4"}));
  const Datalogger& d = *next.logger;
  EXPECT_EQ(d.settings().spreadTolerance, "0.05");
  EXPECT_EQ(d.settings().setpoints[1], "150");
  EXPECT_EQ(d.settings().numberOfTestPoints, 3);
  EXPECT_EQ(d.testMemo(), "bath 2, lid on");
  EXPECT_EQ(d.testComments()[5], "sixth");
  EXPECT_EQ(d.unitsUnderTest().at(1).serialNumber, "S-17");  // the unit's row is row 2 now
  EXPECT_EQ(d.unitsUnderTest().at(1).model, "PT-9");
  EXPECT_EQ(d.unitsUnderTest().at(0).serialNumber, "");
  EXPECT_EQ(d.rowFormat(2), "0.00");
  EXPECT_EQ(next.cell(2, 1), "100.10");
  EXPECT_EQ(d.ReferenceRow(), 1);
  EXPECT_EQ(d.SetpointRow(), 4);
  EXPECT_EQ(d.lostChoicesText(), "");
  next.host.answers = {false};
  EXPECT_TRUE(next.logger->start());  // nothing to ask: a test over the kept rows
  EXPECT_TRUE(next.host.questions.empty());
  EXPECT_TRUE(next.logger->testMode());
}

TEST_F(KeptSetup, AChosenRowWhoseChannelIsGoneIsNamedWhenAskedForAndChosenAgainWhenItReturns) {
  const KeptTestSetup kept = typedSetup();
  DataloggerRig next;
  addBath(next, 3);
  next.logger->adoptSetup(kept);
  next.refresh();

  EXPECT_EQ(next.logger->SetpointRow(), 2);
  EXPECT_EQ(next.logger->ReferenceRow(), 0);
  const std::string lost = next.logger->lostChoicesText();
  EXPECT_EQ(lost,
            "The reference row \"3 RT-37  REF COM3\" is no longer in the channel table: its device was removed or "
            "the interface was loaded again without it. Choose the reference row again with its \"Ref\" cell.");
  next.host.answers = {false};
  EXPECT_FALSE(next.logger->start());
  ASSERT_EQ(next.host.questions.size(), 1u);
  EXPECT_EQ(next.host.questions[0], lost + "\r\n\r\n" + Message(24));

  addMeter(next, 5);  // the thermometer is placed again
  next.refresh();
  EXPECT_EQ(next.logger->ReferenceRow(), 3);
  EXPECT_EQ(next.logger->unitsUnderTest().at(3).serialNumber, "S-17");
  EXPECT_EQ(next.logger->lostChoicesText(), "");
}

// Details typed for a unit whose channel is not in the table are named, and a test started
// without them (its records would lack them) is asked about first.
TEST_F(KeptSetup, DetailsOfAChannelNotInTheTableAreNamedAndStartAsksFirst) {
  const KeptTestSetup kept = typedSetup();
  DataloggerRig next;
  next.add(3, "TRT37Window", "COM3").row("REF", "100.0");  // the unit's channel is not ticked now
  addBath(next, 4);
  next.logger->adoptSetup(kept);
  next.refresh();
  ASSERT_EQ(next.logger->ReferenceRow(), 1);
  const std::string unplaced = next.logger->unplacedUnitsText();
  EXPECT_EQ(unplaced,
            "Units under test whose channel is not in the channel table (their details wait for it, by device, "
            "channel and port): serial S-17 (4 RT-37  UUT COM3).");
  next.host.answers = {false};
  EXPECT_FALSE(next.logger->start());
  ASSERT_EQ(next.host.questions.size(), 1u);
  EXPECT_EQ(next.host.questions[0].rfind(unplaced, 0), 0u) << next.host.questions[0];

  // A channel closed under the same datalogger keeps its details the same way.
  rig.remove(*meter);
  rig.refresh();
  EXPECT_NE(rig.logger->unplacedUnitsText().find("serial S-17"), std::string::npos);
  rig.sources.push_back(meter);
  rig.refresh();
  EXPECT_EQ(rig.logger->unitsUnderTest().at(Calibration::kUnit - 1).serialNumber, "S-17");
  EXPECT_EQ(rig.logger->rowFormat(Calibration::kUnit), "0.00");
  EXPECT_EQ(rig.logger->unplacedUnitsText(), "");
}

TEST_F(KeptSetup, ARowRemovedUnderTheSameDataloggerIsRememberedUntilChosenOrCleared) {
  rig.remove(*meter);
  rig.refresh();
  EXPECT_EQ(rig.logger->ReferenceRow(), 0);
  EXPECT_NE(rig.logger->lostChoicesText().find("The reference row \"3 RT-37  REF COM3\""), std::string::npos);
  rig.sources.push_back(meter);
  rig.refresh();
  EXPECT_EQ(rig.logger->ReferenceRow(), Calibration::kReference);
  EXPECT_EQ(rig.logger->lostChoicesText(), "");

  rig.remove(*bath);
  rig.refresh();
  EXPECT_NE(rig.logger->lostChoicesText().find("The set-point row \"2 Block  Setpoint COM4\""), std::string::npos);
  rig.logger->clearChoices();  // the right-click "Clear All Setpoints and References"
  EXPECT_EQ(rig.logger->lostChoicesText(), "");
  rig.sources.push_back(bath);
  rig.refresh();
  EXPECT_EQ(rig.logger->SetpointRow(), 0);
}

}  // namespace
}  // namespace vantrel
