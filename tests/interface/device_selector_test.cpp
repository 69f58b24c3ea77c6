/*
 * Tests DeviceSelector through SelectorFixture, where a drop names a dragged catalogue entry and a
 * target node path, and FakeHost records the windows, messages and views the selector asks for.
 * The checks cover how window numbers are given out, how tree nodes and windows stay linked
 * through clicks and closes, and how refused drops leave everything unchanged. F250 thermometers
 * get two channel nodes, and switchboxes dropped on them change the F250's configuration rather
 * than opening windows. Free functions for number sorting, port-exact node removal and F250
 * configuration steps are checked on their own.
 */
#include <gtest/gtest.h>

#include "fake_selector_host.h"

namespace vantrel {
namespace {

using testing::SelectorFixture;
using Outline = std::vector<std::string>;

// Each test starts from a new host with COM1, COM2 and COM10, plus the Webcam Video and Ethernet
// nodes, and the port list already built.
class DeviceSelectorTest : public ::testing::Test, public SelectorFixture {};

// A new number is one more than the larger of two values: the host's child window count, and the
// highest device number in use.
TEST_F(DeviceSelectorTest, FirstDeviceAfterStartUpIsNumberFourAndNumbersNeverRepeat) {
  ASSERT_TRUE(drop("Dostmann 600", "COM1").accepted);
  ASSERT_TRUE(drop("Labcal Plus", "COM2").accepted);
  ASSERT_EQ(host.windows.size(), 2u);
  EXPECT_EQ(host.windows[0].number, 4);  // device selector, "NoDevices", datalogger, itself
  EXPECT_EQ(host.windows[1].number, 5);
  // After the first window closes, the child count alone would hand out 5 a second time.
  host.close(host.windows[0].id);
  ASSERT_TRUE(drop("Dostmann 600", "COM1").accepted);
  // After the close there are 3 other children plus 1 window, a count of 4, but number 5 is still
  // in use, so the new window gets 5 + 1 = 6.
  EXPECT_EQ(host.byCaption("Dostmann 600 on COM1")->number, 6);
  // The count wins when it is higher (a viewer and help window opened meanwhile).
  host.otherChildren = 9;
  ASSERT_TRUE(drop("Brenlow Kestra", "COM10").accepted);
  // Now the count is 9 + 2 = 11, which beats the highest number 6, so the new window gets 12.
  EXPECT_EQ(host.byCaption("Brenlow Kestra on COM10")->number, 12);
}

TEST(DeviceNumbers, SortingHasNoUpperBound) {
  // Sorting goes by the device number, the second field, and not by the window id. The numbers are
  // compared as plain integers, so 70000 still sorts last.
  auto sorted = byDeviceNumber({{1, 250, "c", ""}, {2, 4, "a", ""}, {3, 70000, "d", ""}, {4, 12, "b", ""}});
  std::vector<std::string> order;
  for (const auto& w : sorted) order.push_back(w.caption);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
  // Here the count of 4 is lower than the number 70000 in use, so the result is 70000 + 1.
  EXPECT_EQ(nextDeviceNumber(4, {{1, 70000, "", ""}}), 70001);
}

// A successful drop creates one window captioned "<device> on <port>", stores its id in the new
// node, and selects that node.
TEST_F(DeviceSelectorTest, DropCreatesOneCaptionedWindowLinkedToItsNode) {
  ASSERT_TRUE(drop("Dostmann 600", "COM10").accepted);
  ASSERT_EQ(host.windows.size(), 1u);
  const auto& w = host.windows[0];
  EXPECT_EQ(w.caption, "Dostmann 600 on COM10");
  EXPECT_EQ(w.port, "COM10");
  // The window class comes from the catalogue entry.
  EXPECT_EQ(w.windowClass, "TDostmann600Window");
  EXPECT_EQ(selector.tree().node(node("COM10/Dostmann 600"))->window, w.id);
  EXPECT_EQ(selector.selected(), node("COM10/Dostmann 600"));

  // Clicking the node brings the window forward instead of creating a second one.
  selector.select(node("COM10/Dostmann 600"));
  EXPECT_EQ(host.windows.size(), 1u);
  // The fake sets shows to 1 when it creates a window, so 2 means one further showWindow call and
  // no new window.
  EXPECT_EQ(host.windows[0].shows, 2);

  // The same instrument on COM1 is a window of its own.
  ASSERT_TRUE(drop("Dostmann 600", "COM1").accepted);
  EXPECT_EQ(host.windows.size(), 2u);
  // Device and port together identify a window, so the same device on another port gets a window
  // of its own.
  EXPECT_NE(host.byCaption("Dostmann 600 on COM1"), nullptr);
}

TEST_F(DeviceSelectorTest, ClosingAWindowRemovesExactlyItsOwnNode) {
  drop("Dostmann 600", "COM1");
  drop("Dostmann 600", "COM10");
  host.close(host.byCaption("Dostmann 600 on COM1")->id);
  // Only COM1's device node goes; the equally named device on COM10 stays.
  EXPECT_EQ(outline(), (Outline{"My Computer", "  COM1", "  COM2", "  COM10", "    Dostmann 600",
                                "  Webcam Video", "  Ethernet"}));
  // Closing a window the tree does not know changes nothing.
  selector.windowClosed(12345);
  // The unknown id leaves all seven outline rows in place.
  EXPECT_EQ(outline().size(), 7u);
}

TEST(DeviceTreeRemoval, ByPortNameMatchesThePortExactly) {
  DeviceTree tree;
  tree.rebuild({"COM1", "COM10"});
  tree.addChild(tree.findPort("COM10"), "Dostmann 600", NodeKind::Device);
  // Removal looks for an exact, case-sensitive port name. "COM1" is not a prefix match for COM10,
  // and "com10" matches nothing; both calls return false.
  EXPECT_FALSE(tree.removeDeviceNodeOnPort("COM1"));
  EXPECT_FALSE(tree.removeDeviceNodeOnPort("com10"));
  EXPECT_EQ(tree.node(tree.findPort("COM10"))->children.size(), 1u);
  EXPECT_TRUE(tree.removeDeviceNodeOnPort("COM10"));
  EXPECT_TRUE(tree.node(tree.findPort("COM10"))->children.empty());
}

// Each refusal puts its text through showInformation, in the order of the refusals. The tree and
// the windows stay as they were.
TEST_F(DeviceSelectorTest, RefusedDropShowsOneMessageAndChangesNothing) {
  drop("Dostmann 600", "COM1");
  const Outline before = outline();
  EXPECT_FALSE(drop("Brenlow Olvex", "Ethernet").accepted);
  EXPECT_FALSE(drop("Brenlow Advanced", "COM2").accepted);
  EXPECT_FALSE(drop("Labcal Plus", "COM1").accepted);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"TCP enabled devices only on Ethernet",
                                                     "Brenlow Advanced only on Ethernet",
                                                     "COM1 is already occupied by Dostmann 600"}));
  EXPECT_EQ(outline(), before);
  EXPECT_EQ(host.windows.size(), 1u);
}

TEST_F(DeviceSelectorTest, F250WithSwitchboxesOnBothChannels) {
  // Dropping the F250 adds its device node with two channel nodes under it, A0 and B0.
  ASSERT_TRUE(drop("ASL F250 Precision Thermometer", "COM2").accepted);
  EXPECT_EQ(outline(), (Outline{"My Computer", "  COM1", "  COM2", "    ASL F250 Precision Thermometer",
                                "      A0", "      B0", "  COM10", "  Webcam Video", "  Ethernet"}));
  ASSERT_EQ(host.windows.size(), 1u);
  auto* f250 = &host.windows[0];
  EXPECT_EQ(f250->caption, "ASL F250 Precision Thermometer on COM2");
  // The window starts in the first configuration listed in the entry's set-up.
  EXPECT_EQ(f250->f250Configuration, "Single F250 - No Switchboxes");

  const std::string dev = "COM2/ASL F250 Precision Thermometer";
  // Dropping on A0 renames that channel node to "Channel A" and puts the switchbox node under it.
  // The F250 window is updated instead of a new window being made, and the dragged name is
  // cleared.
  ASSERT_TRUE(drop("ASL SB250 8 Chan Switchbox", dev + "/A0").accepted);
  EXPECT_NE(node(dev + "/Channel A/ASL SB250 8 Chan Switchbox"), kNoNode);
  EXPECT_EQ(f250->f250Configuration, "F250 + SB250 in Channel A");
  EXPECT_EQ(f250->labelA, "SB250-8");
  EXPECT_EQ(f250->view, F250View::SwitchboxA);
  EXPECT_EQ(selector.DraggedDeviceName, "");
  EXPECT_EQ(host.windows.size(), 1u);  // a switchbox configures its F250, no window of its own

  // Codes 10 and 9 are the refusals for a channel that already has a switchbox and for a target
  // that is not an F250 channel.
  EXPECT_EQ(drop("ASL SB250 8 Chan Switchbox", dev + "/Channel A").message, 10);
  EXPECT_EQ(drop("ASL SB250 16 Chan Switchbox", dev).message, 9);

  ASSERT_TRUE(drop("ASL SB250 16 Chan Switchbox", dev + "/B0").accepted);
  // Attaching the second channel moves the configuration on to cover both channels, and B gets the
  // 16-channel label.
  EXPECT_EQ(f250->f250Configuration, "F250 + SB250 in Channels A and B");
  EXPECT_EQ(f250->labelB, "SB250-16");

  // Clicks choose the page: a channel with a switchbox shows only that switchbox's page.
  selector.select(node(dev + "/Channel A"));
  // Clicking a channel that has a switchbox shows that channel's switchbox page; clicking the
  // device node goes back to Main.
  EXPECT_EQ(f250->view, F250View::SwitchboxA);
  selector.select(node(dev + "/Channel B"));
  EXPECT_EQ(f250->view, F250View::SwitchboxB);
  selector.select(node(dev));
  EXPECT_EQ(f250->view, F250View::Main);
  // A later click on a switchbox node does not configure the F250 a second time.
  selector.select(node(dev + "/Channel A/ASL SB250 8 Chan Switchbox"));
  EXPECT_EQ(f250->f250Configuration, "F250 + SB250 in Channels A and B");
  EXPECT_EQ(f250->view, F250View::SwitchboxA);

  // Closing the F250 removes its channels and switchboxes with it.
  host.close(f250->id);
  // Closing the F250 window removes its whole subtree, switchboxes included, and leaves the bare
  // ports.
  EXPECT_EQ(outline(), (Outline{"My Computer", "  COM1", "  COM2", "  COM10", "  Webcam Video", "  Ethernet"}));
}

TEST_F(DeviceSelectorTest, F250ChannelWithoutSwitchboxShowsTheMeasuringPages) {
  drop("ASL F250 Precision Thermometer", "COM2");
  auto* f250 = &host.windows[0];
  // Starts from a switchbox page so the click on B0 has something to change.
  f250->view = F250View::SwitchboxB;
  selector.select(node("COM2/ASL F250 Precision Thermometer/B0"));
  // A channel with no switchbox shows the Main page.
  EXPECT_EQ(f250->view, F250View::Main);
}

TEST_F(DeviceSelectorTest, PlaceSwitchboxOnAFreeAndOnAnOccupiedPort) {
  host.serialPorts.push_back("COM5");
  // The port list is read from the host when it is built, so COM5 only appears after this rebuild.
  selector.BuildPortList();
  // PlaceSwitchbox matches the port name regardless of case, unlike removeDeviceNodeOnPort. It
  // opens a window on the port and sets startAndTest in the entry's set-up.
  EXPECT_EQ(selector.PlaceSwitchbox("com5", SwitchboxKind::PRT), DeviceSelector::PlaceResult::Placed);
  ASSERT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.windows[0].caption, "Brenlow PRT Switch on COM5");
  EXPECT_TRUE(host.windows[0].entry->setUp.startAndTest);

  // An occupied port is refused with the same "already occupied" message that drops use, and no
  // window is made.
  EXPECT_EQ(selector.PlaceSwitchbox("COM5", SwitchboxKind::TC), DeviceSelector::PlaceResult::Occupied);
  EXPECT_EQ(host.messages, std::vector<std::string>{"COM5 is already occupied by Brenlow PRT Switch"});
  EXPECT_EQ(host.windows.size(), 1u);

  // An unknown port returns NoSuchPort without a message box.
  EXPECT_EQ(selector.PlaceSwitchbox("COM99", SwitchboxKind::TC), DeviceSelector::PlaceResult::NoSuchPort);
  EXPECT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.messages.size(), 1u);

  EXPECT_EQ(selector.PlaceSwitchbox("COM1", SwitchboxKind::TC), DeviceSelector::PlaceResult::Placed);
  EXPECT_EQ(host.windows.back().caption, "Brenlow TC Switch on COM1");
}

// Clicks on the root or on an empty port neither create nor show any window.
TEST_F(DeviceSelectorTest, ClickOnRootOrPortDoesNothing) {
  selector.select(selector.tree().root());
  selector.select(node("COM1"));
  EXPECT_TRUE(host.windows.empty());
}

// Attaching moves the configuration from none, to one channel, to both. Attaching a channel that
// is already counted leaves the text as it was.
TEST(F250Configuration, MovesOnWithEachAttachedChannel) {
  EXPECT_EQ(f250ConfigurationAfterAttach("Single F250 - No Switchboxes", F250Channel::B), "F250 + SB250 in Channel B");
  EXPECT_EQ(f250ConfigurationAfterAttach("F250 + SB250 in Channel B", F250Channel::A),
            "F250 + SB250 in Channels A and B");
  EXPECT_EQ(f250ConfigurationAfterAttach("F250 + SB250 in Channel A", F250Channel::A), "F250 + SB250 in Channel A");
}

}  // namespace
}  // namespace vantrel
