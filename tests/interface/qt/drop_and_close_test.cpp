// Placing instruments by drag and drop, clicking nodes, closing device windows and Clear All,
// with the real main window, device selector and thermometer windows.
#include <QPushButton>

#include "selector_window_fixture.h"

namespace vantrel {
namespace {

// Expected outline of the tree with no devices: the root, then each port indented by two spaces; a
// device node appears four spaces deep under its port, as in the next test.
const QStringList kEmptyTree = {"My Computer", "  COM1", "  COM10", "  Webcam Video", "  Ethernet"};

TEST_F(SelectorWindowTest, DropOnAPortCreatesTheWindowNumberedAndPlacedBesideTheSelector) {
  startUp();
  ASSERT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Datalogger"}));
  // Before the drop the three windows are the selector, "NoDevices" and the datalogger, which is
  // why the new window expects number 4.
  dropOn("Brenlow RT -40", "COM1");

  EXPECT_TRUE(boxes_.shown.empty()) << shownTexts().join(" | ").toStdString();
  EXPECT_EQ(tree()->outline(), (QStringList{"My Computer", "  COM1", "    Brenlow RT -40", "  COM10",
                                            "  Webcam Video", "  Ethernet"}));
  DeviceWindow* window = deviceWindow("Brenlow RT -40 on COM1");
  ASSERT_NE(window, nullptr) << captions().join(", ").toStdString();
  // Selector, "NoDevices", datalogger and itself.
  EXPECT_EQ(window->deviceNumber(), 4);
  EXPECT_EQ(window->portName(), "COM1");
  EXPECT_EQ(window->windowClass(), "TRT40Window");
  const QMdiSubWindow* frame = form_->findChildWindow("Brenlow RT -40 on COM1");
  const QMdiSubWindow* selectorFrame = form_->findChildWindow("Device Selector");
  // The frame sits one pixel right of the selector's frame at the top edge and fills the client
  // area's full height.
  EXPECT_EQ(frame->pos(), QPoint(selectorFrame->width() + 1, 0));
  EXPECT_EQ(frame->height(), form_->childClientHeight());
  EXPECT_TRUE(frame->isVisible());
  // The new node is the selected one.
  EXPECT_EQ(tree()->currentItem(), tree()->itemOf(selector_->selector().selected()));
  EXPECT_EQ(tree()->currentItem()->text(0), "Brenlow RT -40");
}

TEST_F(SelectorWindowTest, DropBesideANodesTextDoesNothing) {
  startUp();
  const QPoint onText = tree()->textCentre(port("COM1"));
  // Same row as COM1's text but three pixels from the viewport's right edge, so the drop lands on
  // the row yet off its text and must be ignored.
  const QPoint beside(tree()->viewport()->width() - 3, onText.y());
  ASSERT_EQ(tree()->nodeAtItem(beside), kNoNode) << "the tree is too narrow for this test";
  dropAt("Brenlow RT -40", beside);
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(tree()->outline(), kEmptyTree);
  EXPECT_EQ(captions().size(), 3);
}

TEST_F(SelectorWindowTest, RefusedDropShowsItsMessageOnceAndChangesNothing) {
  struct Case {
    std::string target;
    QString message;
  };
  const Case cases[] = {
      {"My Computer", "You cannot connect devices here, please select a port."},
      {"Ethernet", "TCP enabled devices only on Ethernet"},
      {"Webcam Video", "Please drag and drop away from the video connection."},
  };
  startUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Cleared for each case so that the single expected message belongs to this drop alone, not to
    // earlier cases.
    boxes_.shown.clear();
    dropOn("Brenlow RT -40", c.target);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Information);
    EXPECT_EQ(boxes_.shown[0].text, c.message);
    EXPECT_EQ(tree()->outline(), kEmptyTree);
    EXPECT_EQ(captions().size(), 3);
  }
}

TEST_F(SelectorWindowTest, ClickingADeviceNodeBringsItsWindowForwardWithoutASecondOne) {
  startUp();
  dropOn("Brenlow RT -40", "COM1");
  dropOn("Brenlow RT -40", "COM10");
  QMdiSubWindow* first = form_->findChildWindow("Brenlow RT -40 on COM1");
  ASSERT_NE(first, nullptr);
  // The drop on COM10 came last, so COM1's frame starts inactive; the click must be what activates
  // it.
  EXPECT_NE(first->mdiArea()->activeSubWindow(), first);
  const NodeId node = selector_->selector().tree().firstDevice(port("COM1"));
  selector_->clickNode(node);
  settle();
  EXPECT_EQ(first->mdiArea()->activeSubWindow(), first);
  // The caption count of one shows the click reused the window rather than creating another.
  EXPECT_EQ(captions().count("Brenlow RT -40 on COM1"), 1);
  EXPECT_EQ(tree()->currentItem(), tree()->itemOf(node));
}

// COM1 and COM10 carry the same instrument, so only the window tells their nodes apart.
TEST_F(SelectorWindowTest, ClosingAWindowRemovesExactlyItsOwnNode) {
  // Two ways of closing, each run as its own pass that starts up, drops on both ports and ends
  // with ClearAll.
  const std::pair<const char*, std::function<void(DeviceWindow*, QMdiSubWindow*)>> ways[] = {
      {"its Remove button", [](DeviceWindow* w, QMdiSubWindow*) { w->findChild<QPushButton*>("RemoveButton")->click(); }},
      {"closing its frame", [](DeviceWindow*, QMdiSubWindow* f) { f->close(); }},
  };
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    startUp();
    dropOn("Brenlow RT -40", "COM1");
    dropOn("Brenlow RT -40", "COM10");
    DeviceWindow* com1 = deviceWindow("Brenlow RT -40 on COM1");
    ASSERT_NE(com1, nullptr);
    // Both windows show the same instrument, so the removed node is found through the window, not
    // by name.
    close(com1, form_->findChildWindow("Brenlow RT -40 on COM1"));
    settle();
    EXPECT_EQ(tree()->outline(), (QStringList{"My Computer", "  COM1", "  COM10", "    Brenlow RT -40",
                                              "  Webcam Video", "  Ethernet"}));
    // COM10's window and the three startup windows remain; only COM1's caption is gone.
    EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Datalogger", "Brenlow RT -40 on COM10"}));
    // The window on COM10 still has its node: closing it empties the tree.
    form_->findChildWindow("Brenlow RT -40 on COM10")->close();
    settle();
    EXPECT_EQ(tree()->outline(), kEmptyTree);
    form_->ClearAll();
    settle();
  }
}

TEST_F(SelectorWindowTest, ANumberIsNotReusedWhileItsWindowLives) {
  startUp();
  dropOn("Brenlow RT -40", "COM1");   // 4
  dropOn("Brenlow RT -40", "COM10");  // 5
  // Closing COM1's window leaves number 4 unused, yet the next drop is expected to get 6, past the
  // highest number still held.
  form_->findChildWindow("Brenlow RT -40 on COM1")->close();
  settle();
  dropOn("Brenlow RT -40", "COM1");
  ASSERT_NE(deviceWindow("Brenlow RT -40 on COM1"), nullptr);
  // Five children now, but 5 belongs to the window on COM10.
  EXPECT_EQ(deviceWindow("Brenlow RT -40 on COM1")->deviceNumber(), 6);
  EXPECT_EQ(deviceWindow("Brenlow RT -40 on COM10")->deviceNumber(), 5);
}

TEST_F(SelectorWindowTest, ClearAllEmptiesTheTreeOfDevices) {
  startUp();
  dropOn("Brenlow RT -40", "COM1");
  dropOn("Brenlow RT -40", "COM10");
  // Clear All is triggered from its menu item, as a user would.
  form_->menuItem("ClearALLDevicesfromInterface1")->trigger();
  settle();
  EXPECT_EQ(tree()->outline(), kEmptyTree);
  // The datalogger window also goes, leaving only the selector and "NoDevices".
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices"}));
  // The tree takes new devices afterwards.
  dropOn("Brenlow RT -40", "COM10");
  EXPECT_NE(deviceWindow("Brenlow RT -40 on COM10"), nullptr);
}

}  // namespace
}  // namespace vantrel
