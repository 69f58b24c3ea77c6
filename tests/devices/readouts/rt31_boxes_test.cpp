// RT-31 with a switchbox on input A: each box row switches its channel before it is measured, a
// box that cannot switch gives its rows "-1000" instead of whatever input A carries, and a box
// removed while its channel settles leaves no scheduled step behind.
#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"
#include "devices/precision/switchbox_directory.h"
#include "devices/readouts/rt31.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;

class FakeBox final : public SwitchboxControl {
 public:
  bool works = true;
  std::vector<int> selections;
  BoxKind boxKind() const override { return BoxKind::PRT; }
  int channelCount() const override { return 8; }
  int startBox() override { return OpenOk; }
  bool selectChannel(int n) override {
    if (!works) return false;
    selections.push_back(n);
    return true;
  }
  int selectedChannel() const override { return selections.empty() ? 0 : selections.back(); }
  std::string channelStandard(int) const override { return "IEC751"; }
  std::string channelType(int) const override { return "K"; }
  void logLine(const std::string&) override {}
};

const std::string kCaption = "Brenlow PRT Switch on COM5";

struct BoxRig : ProtocolRig {
  FakeBox box;
  SwitchboxList boxes;
  RT31* rt31;
  BoxRig() : ProtocolRig(std::make_unique<RT31>()) {
    rt31 = static_cast<RT31*>(&engine.instrument());
    boxes.add(kCaption, &box);
    boxes.addUser(rt31);
    rt31->setSwitchboxDirectory(&boxes);
    EXPECT_EQ(rt31->switchboxChoices().chooseMaster("A", kCaption), "");
  }
  // Runs until "MEASURE" has gone out (the box channel, if any, was switched before it).
  void runToMeasure() {
    for (int i = 0; i < 400 && port.written.find("MEASURE\r") == std::string::npos; ++i) run(10);
  }
};

TEST(RT31Boxes, EachBoxRowSwitchesItsChannelBeforeItsMeasurement) {
  BoxRig rig;
  ASSERT_EQ(rig.start(), OpenOk);
  ASSERT_EQ(rig.engine.rows().size(), 9u);  // A1..A8, B0
  EXPECT_EQ(rig.engine.rows()[0].name, "A1");
  EXPECT_EQ(rig.engine.rows()[8].name, "B0");
  rig.runToMeasure();
  EXPECT_EQ(rig.box.selections, std::vector<int>{1});
  rig.port.takeWritten();
  rig.answer("25.001\r");
  EXPECT_EQ(rig.value(0), "25.001");
  rig.runToMeasure();
  EXPECT_EQ(rig.box.selections, (std::vector<int>{1, 2}));
  EXPECT_EQ(rig.port.takeWritten(), "IN A\rUN C\rMEASURE\r");
  rig.answer("25.002\r");
  EXPECT_EQ(rig.value(1), "25.002");
  EXPECT_EQ(rig.value(0), "25.001");
}

TEST(RT31Boxes, BoxThatCannotSwitchMarksItsRowsAndInputBReadsOn) {
  BoxRig rig;
  rig.box.works = false;
  ASSERT_EQ(rig.start(), OpenOk);
  rig.runToMeasure();
  for (int r = 0; r < 8; ++r) EXPECT_EQ(rig.value(r), kInvalidReading) << rig.engine.rows()[r].name;
  EXPECT_EQ(rig.engine.activeChannel(), 8);
  EXPECT_TRUE(rig.logHas("Box A1 cannot switch"));
  rig.answer("25.050\r");
  EXPECT_EQ(rig.value(8), "25.050");
}

TEST(RT31Boxes, BoxRemovedWhileItsChannelSettles) {
  BoxRig rig;
  ASSERT_EQ(rig.start(), OpenOk);
  rig.runToMeasure();
  rig.answer("25.001\r");
  rig.run(300);  // A2 switched, settling
  ASSERT_EQ(rig.box.selections.back(), 2);
  rig.boxes.remove(kCaption);
  EXPECT_EQ(rig.rt31->switchboxChoices().input("A")->master, "None");
  // Restarted without the box: the plain inputs, and nothing of the old wait runs on.
  ASSERT_EQ(rig.engine.rows().size(), 2u);
  EXPECT_EQ(rig.engine.rows()[0].name, "A0");
  rig.port.takeWritten();
  rig.runToMeasure();
  EXPECT_EQ(rig.port.takeWritten(), "HR\rIN A\rUN C\rSE PRT\rMEASURE\r");
  EXPECT_EQ(rig.box.selections.size(), 2u);
}

}  // namespace
}  // namespace vantrel
