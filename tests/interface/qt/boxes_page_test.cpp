// The RT-37's "Boxes" page in the running program: "Add" places a box through the device
// selector, which creates and starts its window; the lists refuse one box for both inputs; a
// removed box leaves the thermometer's choices.
#include <QComboBox>
#include <QPushButton>

#include "devices/precision/precision_thermometer.h"
#include "devices/precision/qt/boxes_page.h"
#include "devices/precision/qt/switchbox_display.h"
#include "selector_window_fixture.h"

namespace vantrel {
namespace {

class BoxesPageTest : public SelectorWindowTest {
 protected:
  void SetUp() override {
    SelectorWindowTest::SetUp();
    startUp();
    dropOn("Brenlow RT-37", "COM1");
    rt37_ = deviceWindow("Brenlow RT-37 on COM1");
    ASSERT_NE(rt37_, nullptr);
    page_ = rt37_->findChild<BoxesPage*>();
    ASSERT_NE(page_, nullptr);
  }
  SwitchboxChoices& choices() {
    return dynamic_cast<PrecisionThermometer&>(rt37_->engine().instrument()).switchboxChoices();
  }
  QComboBox* combo(const QString& name) { return page_->findChild<QComboBox*>(name); }
  void click(const QString& name) {
    auto* button = page_->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
    settle();
  }

  DeviceWindow* rt37_ = nullptr;
  BoxesPage* page_ = nullptr;
};

TEST_F(BoxesPageTest, AddPlacesABoxAndChoosesIt) {
  ASSERT_NE(rt37_->findChild<QPushButton*>("SetupButton"), nullptr);
  combo("PortA")->setCurrentText("COM10");
  combo("KindA")->setCurrentIndex(0);
  click("AddA");
  const QString box = "Brenlow PRT Switch on COM10";
  DeviceWindow* boxWindow = deviceWindow(box);
  ASSERT_NE(boxWindow, nullptr);
  EXPECT_TRUE(captions().contains(box));
  EXPECT_EQ(choices().input("A")->master, box.toStdString());
  EXPECT_EQ(combo("SBoxA")->currentText(), box);
  EXPECT_TRUE(shownTexts().contains(QString::fromLatin1(Message(29).c_str())));
  // The box's port was tried at once (it has no instrument behind it here): nothing is selected,
  // and the message names the port.
  EXPECT_EQ(shownTexts().filter(QString::fromLatin1(Message(14).c_str()) + "\n\nPort: COM10\nReason: ").size(), 1);
  auto* display = boxWindow->findChild<SwitchboxDisplay*>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->squareColour(1), QColor(Qt::red));
  EXPECT_EQ(display->squareColour(8), QColor(Qt::red));
  EXPECT_EQ(display->squareColour(9), QColor(Qt::gray));  // beyond an 8-channel box

  // The port now carries the box: a second "Add" there is refused by the selector.
  combo("PortB")->setCurrentText("COM10");
  click("AddB");
  EXPECT_TRUE(shownTexts().contains("COM10 is already occupied by Brenlow PRT Switch"));
  EXPECT_EQ(choices().input("B")->master, kNoBox);

  // The same box cannot also be B's master.
  page_->chooseMaster(1, box);
  EXPECT_EQ(shownTexts().back(), QString::fromLatin1(Message(36).c_str()));
  EXPECT_EQ(choices().input("B")->master, kNoBox);
  EXPECT_EQ(combo("SBoxB")->currentText(), "None");
}

TEST_F(BoxesPageTest, RemovingTheBoxAsksAndLeavesTheThermometersChoice) {
  combo("PortA")->setCurrentText("COM10");
  click("AddA");
  DeviceWindow* boxWindow = deviceWindow("Brenlow PRT Switch on COM10");
  ASSERT_NE(boxWindow, nullptr);
  page_->selectSlave(0, "Pt100");
  EXPECT_EQ(choices().input("A")->slave, "Pt100");
  boxWindow->pressRemove();
  settle();
  EXPECT_TRUE(shownTexts().contains(QString::fromLatin1(Message(28).c_str())));
  EXPECT_EQ(deviceWindow("Brenlow PRT Switch on COM10"), nullptr);
  EXPECT_EQ(choices().input("A")->master, kNoBox);
  EXPECT_EQ(choices().input("A")->slave, kNoBox);
  ASSERT_EQ(rt37_->channelRows().size(), 2u);
  EXPECT_EQ(rt37_->channelRows()[0].name, "A0");
}

}  // namespace
}  // namespace vantrel
