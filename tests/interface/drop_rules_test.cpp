#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "interface/drop_rules.h"
#include "interface/catalogue.h"

namespace vantrel {
namespace {

// COM1 and /dev/ttyUSB0 free; COM10 carries a Dostmann 600; /dev/ttyS1 a "Fluke Compact Bath"
// (a device name containing "com"); COM2 an F250 whose channel A carries a switchbox.
class DropRules : public ::testing::Test {
 protected:
  DeviceTree tree;
  NodeId com10Device, compactBath, f250, a, b0, switchbox;

  void SetUp() override {
    tree.rebuild({"COM1", "COM2", "COM10", "/dev/ttyUSB0", "/dev/ttyS1", "Webcam Video", "Ethernet"});
    com10Device = tree.addChild(tree.findPort("COM10"), "Dostmann 600", NodeKind::Device);
    compactBath = tree.addChild(tree.findPort("/dev/ttyS1"), "Fluke Compact Bath", NodeKind::Device);
    f250 = tree.addChild(tree.findPort("COM2"), std::string(kF250), NodeKind::Device);
    a = tree.addChild(f250, "Channel A", NodeKind::Channel);
    b0 = tree.addChild(f250, "B0", NodeKind::Channel);
    switchbox = tree.addChild(a, std::string(kSB250_8), NodeKind::Switchbox);
  }

  NodeId target(const std::string& name) {
    if (name == "root") return tree.root();
    if (name == "COM10 device") return com10Device;
    if (name == "Compact Bath node") return compactBath;
    if (name == "F250 node") return f250;
    if (name == "Channel A") return a;
    if (name == "B0") return b0;
    if (name == "switchbox node") return switchbox;
    return tree.findPort(name);
  }
};

struct Case {
  const char* target;
  const char* dragged;
  int message;          // -1: accepted or refused with a literal text
  const char* literal;  // the literal text; nullptr when accepted or refused by message
  const char* english;  // default text of `message`
};

constexpr const char* kMsg5 = "You cannot connect devices here, please select a port.";
constexpr const char* kMsg8 = "Please Connect Directly to a COM Port";

const Case kCases[] = {
    // Rule 1: the root.
    {"root", "Dostmann 600", 5, nullptr, kMsg5},
    {"root", "Tevra Video Link", 5, nullptr, kMsg5},
    // Rules 2 and 3: the video connection.
    {"Webcam Video", "Dostmann 600", 6, nullptr, "Please drag and drop away from the video connection."},
    {"Webcam Video", "Tevra Video Link", -1, nullptr, nullptr},
    {"COM1", "Tevra Video Link", 7, nullptr, "Please drag and drop on to the video connection."},
    {"Ethernet", "Tevra Video Link", 7, nullptr, "Please drag and drop on to the video connection."},
    // Rules 4 and 5: Ethernet.
    {"Ethernet", "Brenlow Olvex", -1, "TCP enabled devices only on Ethernet", nullptr},
    {"Ethernet", "Brenlow Kestra", -1, "TCP enabled devices only on Ethernet", nullptr},
    {"Ethernet", "Brenlow Advanced", -1, nullptr, nullptr},
    {"COM1", "Brenlow Advanced", -1, "Brenlow Advanced only on Ethernet", nullptr},
    {"F250 node", "Brenlow Advanced", -1, "Brenlow Advanced only on Ethernet", nullptr},
    // Rule 6: F250 switchboxes.
    {"B0", "ASL SB250 16 Chan Switchbox", -1, nullptr, nullptr},
    {"B0", "ASL SB250 8 Chan Switchbox", -1, nullptr, nullptr},
    {"Channel A", "ASL SB250 8 Chan Switchbox", 10, nullptr, "There is already a switchbox on this channel"},
    {"F250 node", "ASL SB250 8 Chan Switchbox", 9, nullptr, "Please Connect Directly to an F250 channel"},
    {"COM1", "ASL SB250 16 Chan Switchbox", 9, nullptr, "Please Connect Directly to an F250 channel"},
    {"switchbox node", "ASL SB250 16 Chan Switchbox", 9, nullptr, "Please Connect Directly to an F250 channel"},
    // Rule 7: direct serial connection. Any serial port qualifies, whatever its name.
    {"COM1", "Dostmann 600", -1, nullptr, nullptr},
    {"/dev/ttyUSB0", "Dostmann 600", -1, nullptr, nullptr},
    {"COM10 device", "Dostmann 600", 8, nullptr, kMsg8},
    {"Compact Bath node", "Dostmann 600", 8, nullptr, kMsg8},
    {"B0", "Dostmann 600", 8, nullptr, kMsg8},
    // Entries for any port still need a port node.
    {"COM1", "Brenlow Kestra", -1, nullptr, nullptr},
    {"/dev/ttyUSB0", "Martel 3001", -1, nullptr, nullptr},
    {"COM10 device", "Brenlow Kestra", 5, nullptr, kMsg5},
    {"B0", "Brenlow Kestra", 5, nullptr, kMsg5},
    // One instrument per port.
    {"COM10", "Labcal Plus", -1, "COM10 is already occupied by Dostmann 600", nullptr},
    {"COM2", "Brenlow Kestra", -1, "COM2 is already occupied by ASL F250 Precision Thermometer", nullptr},
    // Only catalogue entries can be placed.
    {"COM1", "Dostmann 700", -1, "Unknown instrument: Dostmann 700", nullptr},
};

TEST_F(DropRules, EachRuleAcceptsAndRefusesWithItsText) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.dragged) + " on " + c.target);
    NodeId node = target(c.target);
    ASSERT_NE(node, kNoNode);
    const DropVerdict v = validateDrop(tree, node, c.dragged);
    const bool accepted = c.message < 0 && c.literal == nullptr;
    EXPECT_EQ(v.accepted, accepted);
    EXPECT_EQ(v.message, c.message);
    if (c.literal) {
      EXPECT_EQ(v.text(), c.literal);
    }
    // The table texts are translatable; check them while the English defaults are loaded.
    if (c.message >= 0 && !Message(c.message).empty()) {
      EXPECT_EQ(v.text(), c.english);
    }
    if (accepted) {
      EXPECT_EQ(v.text(), "");
    }
  }
}

TEST_F(DropRules, NothingUnderTheDropPointIsRefusedSilently) {
  const DropVerdict v = validateDrop(tree, kNoNode, "Dostmann 600");
  EXPECT_FALSE(v.accepted);
  EXPECT_EQ(v.text(), "");
}

TEST_F(DropRules, VideoAndEthernetNamesCountOnlyAsPorts) {
  // A port merely named like a COM port but lower-case still qualifies as a serial port.
  tree.rebuild({"com3", "Webcam Video", "Ethernet"});
  EXPECT_TRUE(validateDrop(tree, tree.findPort("com3"), "Dostmann 600").accepted);
  EXPECT_EQ(validateDrop(tree, tree.findPort("Ethernet"), "Dostmann 600").literal,
            "TCP enabled devices only on Ethernet");
  EXPECT_EQ(validateDrop(tree, tree.findPort("Webcam Video"), "Dostmann 600").message, 6);
}

}  // namespace
}  // namespace vantrel
