// The switchbox window's protocol: channel selection, the position control and its settings.
#include "devices/precision/switchbox.h"

#include <gtest/gtest.h>

#include "devices/thermometers/scan_rig.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// Before startBox opens the port, selectChannel fails and writes nothing. startBox reports " Port
// Open" and selects channel 1 as "C01R". test() then sends the chosen Position.
TEST(Switchbox, StartSelectsTheFirstChannelAndTestTheChosenPosition) {
  ScanRig rig(std::make_unique<Switchbox>(BoxKind::PRT));
  auto& box = static_cast<Switchbox&>(rig.engine.instrument());
  EXPECT_FALSE(box.selectChannel(1));  // port not open: nothing written
  EXPECT_EQ(rig.sent(), "");
  ASSERT_EQ(box.startBox(), OpenOk);
  EXPECT_EQ(rig.engine.statusLine(), " Port Open");
  EXPECT_EQ(rig.sent(), "C01R");
  ASSERT_TRUE(box.setSetting("Position", "8"));
  EXPECT_TRUE(box.test());
  EXPECT_EQ(rig.sent(), "C08R");
  // The log shows the command padded with trailing spaces.
  EXPECT_TRUE(rig.logHas("C08R        "));
  // Positions stay within the box's channels; a slave box extends them to 16.
  EXPECT_FALSE(box.setSetting("Position", "9"));
  // With the default 8 channels, channel 9 cannot be selected.
  EXPECT_FALSE(box.selectChannel(9));
  // Setting 16 channels allows positions up to 16, and those above 8 use the letter T.
  ASSERT_TRUE(box.setSetting("Channels", "16"));
  ASSERT_TRUE(box.setSetting("Position", "16"));
  EXPECT_TRUE(box.test());
  EXPECT_EQ(rig.sent(), "C16T");
  // Zero, 17, a word, an empty value and a fraction are all refused, and the selected channel
  // stays at 16.
  for (const char* bad : {"0", "17", "x", "", "8.5"}) EXPECT_FALSE(box.setSetting("Position", bad)) << bad;
  EXPECT_EQ(box.selectedChannel(), 16);
  // Fewer channels again pull the position back.
  ASSERT_TRUE(box.setSetting("Channels", "8"));
  EXPECT_EQ(box.position(), 8);
}

// The observer is told only of selections that succeed: channel 1 from startBox and channel 5. The
// refused channel 12 makes no call, so it is told twice.
TEST(Switchbox, TheDisplayHearsOfEverySelection) {
  ScanRig rig(std::make_unique<Switchbox>(BoxKind::PRT));
  auto& box = static_cast<Switchbox&>(rig.engine.instrument());
  int told = 0;
  box.setSelectionObserver([&] { ++told; });
  ASSERT_EQ(box.startBox(), OpenOk);  // selects channel 1
  EXPECT_TRUE(box.selectChannel(5));
  EXPECT_FALSE(box.selectChannel(12));
  EXPECT_EQ(told, 2);
  EXPECT_EQ(box.selectedChannel(), 5);
}

// When the port fails to open, the box shows " Port Closed", refuses to select and writes nothing.
// It reports removeMessage 28.
TEST(Switchbox, APortThatFailsToOpenLeavesTheBoxClosed) {
  ScanRig rig(std::make_unique<Switchbox>(BoxKind::TC));
  rig.port.openResult = OpenHardwareNotAvailable;
  auto& box = static_cast<Switchbox&>(rig.engine.instrument());
  EXPECT_NE(box.startBox(), OpenOk);
  EXPECT_EQ(rig.engine.statusLine(), " Port Closed");
  EXPECT_FALSE(box.selectChannel(1));
  EXPECT_EQ(rig.port.written, "");
  EXPECT_EQ(rig.engine.info().removeMessage, 28);
}

// A reply from the box goes only to the log; it makes no rows.
TEST(Switchbox, RepliesAreOnlyLogged) {
  ScanRig rig(std::make_unique<Switchbox>(BoxKind::PRT));
  auto& box = static_cast<Switchbox&>(rig.engine.instrument());
  ASSERT_EQ(box.startBox(), OpenOk);
  rig.reply("OK\r\n");
  EXPECT_TRUE(rig.logHas("OK            "));
  EXPECT_TRUE(rig.engine.rows().empty());
}

// A PRT box accepts standards only for channels 1..16 and refuses a thermocouple type name as a
// standard. channelStandard gives "" for channel 0.
TEST(Switchbox, PerChannelStandardsAndTypes) {
  Switchbox prt(BoxKind::PRT);
  EXPECT_TRUE(prt.setSetting("Channel 3 Standard", "EN60751"));
  EXPECT_FALSE(prt.setSetting("Channel 3 Standard", "K"));
  EXPECT_FALSE(prt.setSetting("Channel 17 Standard", "IEC751"));
  EXPECT_EQ(prt.channelStandard(3), "EN60751");
  EXPECT_EQ(prt.channelStandard(0), "");
  // A PRT master lists standards only; with a slave its channels 9..16 may be thermocouples.
  auto has = [&](const std::string& name) {
    for (const auto& d : prt.settings())
      if (d.name == name) return true;
    return false;
  };
  EXPECT_TRUE(has("Channel 8 Standard"));
  EXPECT_FALSE(has("Channel 8 Type"));
  EXPECT_FALSE(has("Channel 12 Type"));
  // With 16 channels, channels 9..16 also list a Type setting.
  ASSERT_TRUE(prt.setSetting("Channels", "16"));
  EXPECT_TRUE(has("Channel 12 Type"));
  EXPECT_TRUE(prt.setSetting("Channel 12 Type", "R"));
  EXPECT_EQ(prt.channelType(12), "R");
}

// Slave channel values are stored before the count shows them but are not listed until "Channels"
// is 16. Type Q is refused. The count accepts only certain values, so 12 and an empty value leave
// it at 8.
TEST(Switchbox, ASlaveChannelTakesItsSettingBeforeTheChannelCountShowsIt) {
  // Settings arrive in any order (a command line, a stored list): channel 12's type may come
  // before "Channels" = 16.
  Switchbox tc(BoxKind::TC);
  auto valueOf = [&](const std::string& name) {
    for (const auto& d : tc.settings())
      if (d.name == name) return d.value;
    return std::string("(not listed)");
  };
  ASSERT_TRUE(tc.setSetting("Channel 12 Type", "R"));
  ASSERT_TRUE(tc.setSetting("Channel 12 Standard", "US/JIS"));
  EXPECT_EQ(valueOf("Channel 12 Type"), "(not listed)");
  EXPECT_FALSE(tc.setSetting("Channel 12 Type", "Q"));
  EXPECT_FALSE(tc.setSetting("Channels", "12"));
  EXPECT_FALSE(tc.setSetting("Channels", ""));
  EXPECT_EQ(valueOf("Channels"), "8");
  ASSERT_TRUE(tc.setSetting("Channels", "16"));
  EXPECT_EQ(valueOf("Channel 12 Type"), "R");
  EXPECT_EQ(valueOf("Channel 12 Standard"), "US/JIS");
  EXPECT_EQ(tc.channelType(12), "R");
  // A thermocouple master lists types only.
  EXPECT_EQ(valueOf("Channel 3 Standard"), "(not listed)");
  // Channel 3 of a thermocouple box lists its type, K by default.
  EXPECT_EQ(valueOf("Channel 3 Type"), "K");
}

}  // namespace
}  // namespace vantrel
