// Olvex-SB and Dravik-SB: box rows, the box switch and settling wait before each box row, boxes
// that cannot switch or go away during the wait, and the Dravik-SB's voltage readings.
#include <gtest/gtest.h>

#include "devices/bridges/switchbox_bridges.h"
#include "devices/precision/switchbox_directory.h"
#include "devices/thermometers/scan_rig.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// A box that remembers what it was asked to select.
class FakeBox final : public SwitchboxControl {
 public:
  // When canSwitch is false, selectChannel refuses the switch and keeps the channel already
  // selected. The bridge therefore sees a failed switch in the unswitchable-box test.
  bool canSwitch = true;
  // Counts the calls to startBox. Each call returns OpenOk, so a test can check that starting the
  // engine opened the chosen box exactly once.
  int starts = 0;
  // Holds every line the bridge logs through this box, in order. Tests read the last entry to
  // learn which box row was switched.
  std::vector<std::string> log;

  BoxKind boxKind() const override { return BoxKind::PRT; }
  int channelCount() const override { return 16; }
  int startBox() override { return ++starts, OpenOk; }
  bool selectChannel(int n) override {
    if (!canSwitch) return false;
    selected_ = n;
    return true;
  }
  int selectedChannel() const override { return selected_; }
  std::string channelStandard(int) const override { return "IEC751"; }
  std::string channelType(int) const override { return "K"; }
  void logLine(const std::string& line) override { log.push_back(line); }

 private:
  int selected_ = 0;
};

// The key under which the fake box is registered in the list. A switchbox setting must name it
// exactly to be accepted.
const std::string kBox = "Brenlow PRT Switch on COM5";

template <typename Bridge>
struct BoxRig {
  // Puts the box in the list, hands the list to the bridge and makes the bridge a user of the
  // list. The removal test depends on removing the box from the list reaching the bridge.
  BoxRig() : rig(std::make_unique<Bridge>()) {
    boxes.add(kBox, &box);
    bridge().setSwitchboxDirectory(&boxes);
    boxes.addUser(&bridge());
  }
  // The engine owns the bridge as its instrument. The cast is valid only because the constructor
  // built the engine from a Bridge.
  Bridge& bridge() { return static_cast<Bridge&>(rig.engine.instrument()); }
  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    for (const auto& r : rig.engine.rows()) names.push_back(r.name);
    return names;
  }
  // Members are built in declaration order and destroyed in reverse. So the box and the list exist
  // before the rig is built and still exist when it is torn down.
  FakeBox box;
  SwitchboxList boxes;
  ScanRig rig;
};

// Without a box the Olvex rows run 2, 3, 1. Applying a box on channel 1 replaces CHAN 1 with box
// rows: ten rows, the third being CHAN 1-1. Adding the slave box gives 18 rows ending at CHAN
// 1-16, and "Pt100" is refused as a slave value.
TEST(OlvexSBRows, ChannelOneBecomesTheBoxChannels) {
  BoxRig<OlvexSB> r;
  EXPECT_EQ(r.rowNames(), (std::vector<std::string>{"CHAN 2", "CHAN 3", "CHAN 1"}));
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Switchbox", kBox));
  r.bridge().applySettings();
  ASSERT_EQ(r.rig.engine.rows().size(), 10u);
  EXPECT_EQ(r.rowNames()[2], "CHAN 1-1");
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Slave Switchbox", "Slave"));
  r.bridge().applySettings();
  ASSERT_EQ(r.rig.engine.rows().size(), 18u);
  EXPECT_EQ(r.rowNames().back(), "CHAN 1-16");
  EXPECT_FALSE(r.bridge().setSetting("Channel 1 Slave Switchbox", "Pt100"));
}

TEST(OlvexSBExchange, ABoxRowIsSwitchedLeftToSettleThenReadOnChannelOne) {
  BoxRig<OlvexSB> r;
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Switchbox", kBox));
  ASSERT_EQ(r.rig.engine.start(), OpenOk);
  EXPECT_EQ(r.box.starts, 1) << "Start opens the chosen box's port";
  r.rig.reply("BRENLOW,OLVEX,1\r");
  r.rig.engine.pressTickColumn(0);
  r.rig.engine.pressTickColumn(1);
  // After 200 ms the bridge has asked for CHAN 2. Draining the sent text leaves later checks to
  // see only new writes.
  r.rig.advance(200);
  r.rig.sent();
  r.rig.reply("109.6\r");   // "CHAN 2", already asked for
  // The CHAN 2 answer moves the scan to index 2, the first box row. The box is switched to its
  // channel 1 at once, with a log line naming the row and the box.
  ASSERT_EQ(r.rig.engine.activeChannel(), 2);
  EXPECT_EQ(r.box.selectedChannel(), 1);
  ASSERT_FALSE(r.box.log.empty());
  EXPECT_EQ(r.box.log.back(), "Box 1-1 - " + kBox);
  // The box channel settles for 1 s before the bridge is asked anything.
  r.rig.advance(980);
  EXPECT_EQ(r.rig.sent(), "") << "nothing is read while the input settles";
  // A late answer arriving now belongs to no read of the switched row.
  r.rig.reply("111.1\r");
  EXPECT_EQ(r.rig.value(2), "") << "an answer during the settling wait was credited to the switched row";
  EXPECT_EQ(r.rig.value(0), "109.6");
  EXPECT_EQ(r.box.selectedChannel(), 1);
  // The wait is now 980 + 30 = 1010 ms since the switch, just past the one-second settle. Only the
  // function command goes out here; the rest of the read follows within the next 200 ms.
  r.rig.advance(30);
  EXPECT_EQ(r.rig.sent(), "SENSE:FUNC FRES\r") << "the first command goes when the second has passed";
  r.rig.advance(200);
  EXPECT_EQ(r.rig.sent(), "CURR 1\rSENS:FRES:RANG 500,1\rSENSE:FRES:REF 203\rSENSE:CHAN 1\rREAD?\r");
  r.rig.reply("110.0\r");
  // The answer to the read sent after the settle is credited to row 2. By then the box already
  // holds channel 2, ready for the next box row.
  EXPECT_EQ(r.rig.value(2), "110.0");
  EXPECT_EQ(r.box.selectedChannel(), 2);
}

TEST(OlvexSBExchange, ABoxThatCannotSwitchMarksItsRow) {
  BoxRig<OlvexSB> r;
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Switchbox", kBox));
  // Once the box refuses to switch, the CHAN 1-1 row gets the invalid value -1000 instead of a
  // reading, and the failure is logged.
  r.box.canSwitch = false;
  ASSERT_EQ(r.rig.engine.start(), OpenOk);
  r.rig.reply("BRENLOW,OLVEX,1\r");
  r.rig.advance(200);
  r.rig.reply("109.6\r");
  r.rig.advance(200);
  r.rig.reply("109.7\r");   // "CHAN 3"; then "CHAN 1-1" cannot be switched to
  EXPECT_EQ(r.rig.value(2), "-1000");
  EXPECT_TRUE(r.rig.logHas("Box 1-1 cannot switch"));
}

TEST(OlvexSBExchange, RemovingTheBoxDuringTheWaitCancelsTheReadAndRestarts) {
  BoxRig<OlvexSB> r;
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Switchbox", kBox));
  ASSERT_EQ(r.rig.engine.start(), OpenOk);
  r.rig.reply("BRENLOW,OLVEX,1\r");
  r.rig.engine.pressTickColumn(0);
  r.rig.engine.pressTickColumn(1);
  r.rig.advance(200);
  r.rig.reply("109.6\r");
  r.rig.sent();
  r.boxes.remove(kBox);   // the box window closes while its channel settles
  EXPECT_EQ(r.rig.sent(), "*IDN?\r") << "the bridge restarts without the box";
  EXPECT_EQ(r.rowNames(), (std::vector<std::string>{"CHAN 2", "CHAN 3", "CHAN 1"}));
  EXPECT_EQ(r.rig.value(2), "") << "no reading of the box's channel shows under channel 1";
  // After the restart, two seconds pass with nothing written. The read that was waiting on the
  // settle is dropped, not sent late.
  r.rig.advance(2000);
  EXPECT_EQ(r.rig.sent(), "") << "the cancelled read never goes out";
  r.rig.reply("BRENLOW,OLVEX,1\r");
  EXPECT_EQ(r.rowNames(), (std::vector<std::string>{"CHAN 2", "CHAN 3", "CHAN 1"}));
}

TEST(DravikSBRows, BoxesOnChannelsOneAndTwo) {
  BoxRig<DravikSB> r;
  EXPECT_EQ(r.rowNames(), (std::vector<std::string>{"CHAN 1", "CHAN 2", "CHAN 3"}));
  ASSERT_TRUE(r.bridge().setSetting("Channel 2 Switchbox", kBox));
  EXPECT_FALSE(r.bridge().setSetting("Channel 1 Switchbox", kBox)) << "one box cannot serve two inputs";
  r.bridge().applySettings();
  ASSERT_EQ(r.rig.engine.rows().size(), 10u);
  // With the box on channel 2, the box rows take index 1 onward. CHAN 1 stays first and CHAN 3
  // stays last.
  EXPECT_EQ(r.rowNames()[1], "CHAN 2-1");
  EXPECT_EQ(r.rowNames().back(), "CHAN 3");
}

TEST(DravikSBExchange, VoltageBoxRowsSettleAndDiscardBeforeTheReading) {
  BoxRig<DravikSB> r;
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Switchbox", kBox));
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Function", "Volts"));
  // Volts is accepted as a function for the boxed channel; Ratio is refused and leaves Volts in
  // place.
  EXPECT_FALSE(r.bridge().setSetting("Channel 1 Function", "Ratio"));
  ASSERT_EQ(r.rig.engine.start(), OpenOk);
  EXPECT_EQ(r.rig.engine.info().title, "Brenlow Dravik Precision Thermometer");
  EXPECT_EQ(r.rig.sent(), "*IDN?\r");
  r.rig.reply("BRENLOW,DRAVIK\r");
  EXPECT_EQ(r.rig.sent(), "") << "no scanner question: the box rows are the channels";
  EXPECT_TRUE(r.rig.logHas("F150Pointer 0  ChannelPointer 1  BsBeginAt 0"));
  // The first box channel is selected right after the identity reply, so the settle starts at that
  // moment.
  EXPECT_EQ(r.box.selectedChannel(), 1);
  // The box channel settles for 1 s, then the voltage query; 1 s later the reading.
  r.rig.advance(980);
  EXPECT_EQ(r.rig.sent(), "");
  r.rig.advance(30);
  EXPECT_EQ(r.rig.sent(), "MEAS:VOLT1?\r");
  r.rig.port.receive("0.0123\r");   // the voltage query's own answer: discarded
  // This makes 970 + 30 = 1000 ms after the voltage query. Only then is the reading requested.
  r.rig.advance(970);
  EXPECT_EQ(r.rig.sent(), "");
  r.rig.advance(30);
  EXPECT_EQ(r.rig.sent(), "MONITOR1? 500\r");
  // Nothing is shown until the MONITOR answer arrives. Its text before the comma becomes the value
  // and the text after it becomes the units.
  EXPECT_EQ(r.rig.value(0), "");
  r.rig.reply("0.0456,V\r");
  EXPECT_EQ(r.rig.value(0), "0.0456");
  EXPECT_EQ(r.rig.units(0), "V");
}

TEST(DravikSBExchange, CloseDuringTheSettlingWaitSendsNothingMore) {
  BoxRig<DravikSB> r;
  ASSERT_TRUE(r.bridge().setSetting("Channel 1 Switchbox", kBox));
  ASSERT_EQ(r.rig.engine.start(), OpenOk);
  r.rig.reply("BRENLOW,DRAVIK\r");
  r.rig.sent();
  // Close comes after the identity reply, while the first box channel is settling. The 3 s that
  // follow cover both one-second waits, and neither may still write.
  r.rig.engine.close();
  r.rig.advance(3000);
  EXPECT_EQ(r.rig.sent(), "");
}

}  // namespace
}  // namespace vantrel
