// SB250 switchboxes dropped on the channel nodes of an F250: the F250 window's rows follow, with
// the real main window, device selector and F250 window.
#include "selector_window_fixture.h"

namespace vantrel {
namespace {

// Adds two lookups to the selector fixture: one for tree nodes by name and one for a device
// window's row names.
class F250SwitchboxTest : public SelectorWindowTest {
 protected:
  void SetUp() override {
    SelectorWindowTest::SetUp();
  }
  // Looks only at the direct children of parent and returns the first whose name matches exactly,
  // or kNoNode when none does.
  NodeId child(NodeId parent, const std::string& name) const {
    const DeviceTree& t = selector_->selector().tree();
    for (NodeId c : t.node(parent)->children)
      if (t.node(c)->name == name) return c;
    return kNoNode;
  }
  // Row names in the order the window's engine holds them, so tests can compare them by position.
  std::vector<std::string> rows(DeviceWindow* window) const {
    std::vector<std::string> names;
    for (const auto& r : window->engine().rows()) names.push_back(r.name);
    return names;
  }
};

TEST_F(F250SwitchboxTest, BoxesOnTheChannelNodesAddTheirRows) {
  startUp();
  dropOn("ASL F250 Precision Thermometer", "COM1");
  DeviceWindow* window = deviceWindow("ASL F250 Precision Thermometer on COM1");
  ASSERT_NE(window, nullptr) << captions().join(", ").toStdString();
  // Before any switchbox is added, each of the F250's two channels gives one row.
  EXPECT_EQ(rows(window), (std::vector<std::string>{"SA00", "SB00"}));
  const NodeId device = child(port("COM1"), "ASL F250 Precision Thermometer");
  ASSERT_NE(device, kNoNode);

  const NodeId b = child(device, "B0");
  ASSERT_NE(b, kNoNode);
  // A 16-channel box on B0 turns that channel's single row into SB00 to SB15: 1 A row + 16 B rows
  // = 17, with SB00 at index 1.
  dropAt("ASL SB250 16 Chan Switchbox", tree()->textCentre(b));
  auto names = rows(window);
  ASSERT_EQ(names.size(), 17u) << shownTexts().join(" | ").toStdString();
  EXPECT_EQ(names[1], "SB00");
  EXPECT_EQ(names.back(), "SB15");

  const NodeId a = child(device, "A0");
  ASSERT_NE(a, kNoNode);
  // An 8-channel box on A0 adds SA00 to SA07: 8 + 16 = 24 rows, with the last A row at index 7 and
  // the first B row at index 8.
  dropAt("ASL SB250 8 Chan Switchbox", tree()->textCentre(a));
  names = rows(window);
  ASSERT_EQ(names.size(), 24u);
  EXPECT_EQ(names[7], "SA07");
  EXPECT_EQ(names[8], "SB00");
  // The check runs only for a setting named Configuration; if none exists, nothing here fails.
  for (const SettingDescriptor& d : window->engine().instrument().settings())
    if (d.name == "Configuration") EXPECT_EQ(d.value, "F250 + SB250 in Channels A and B");
}

}  // namespace
}  // namespace vantrel
