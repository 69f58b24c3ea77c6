// The link windows: a serving device window feeding the transmitter, the main captions, the
// receiver's addresses and marks, and received rows in the datalogger's channel table.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "datalogger/qt/datalogger_window_fixture.h"
#include "interface/qt/selector_window_fixture.h"  // StandInDatalogger
#include "link/qt/link_commands.h"
#include "link/qt/receiver_window.h"
#include "link/qt/transmitter_window.h"
#include "link/serving_devices.h"
#include "link_fixture.h"
#include "link_test_host.h"
#include "support/module_window_parts.h"

namespace vantrel {
namespace {

using testing_support::expectLinkAreaGone;
using testing_support::LinkTestHost;
using testing_support::serveEventsUntil;
using testing_support::uniqueLinkKeys;

// True only when some QLabel under `window` shows exactly `text`; a label that merely contains it
// does not count.
bool showsText(QWidget* window, const QString& text) {
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text() == text) return true;
  return false;
}

// A window of a serving class over an instrument of two rows; the test publishes its readings.
DeviceWindow* servingWindow(LinkTestHost& host, const QString& windowClass) {
  testing_support::registerModuleWindowParts();
  auto instrument = std::make_unique<NamedRowsInstrument>(std::vector<std::string>{"CH1", "CH2"}, false);
  auto* window = new DeviceWindow(std::move(instrument), windowClass, windowClass + " on COM1", "COM1", 1);
  host.addChild(window, window->caption());
  return window;
}

// One reading in "C" for each of the two rows; when the window's box is ticked, these readings are
// what reaches the transmitter.
void publish(DeviceWindow* window, const std::string& a, const std::string& b) {
  window->engine().publish(0, a, "C");
  window->engine().publish(1, b, "C");
}

// Adds fresh link keys per case to the datalogger window fixture; a transmitter and a device
// window are set up only by cases that ask for them.
class LinkWindows : public DataloggerWindowTest {
 protected:
  // A transmitter and a window of a serving class in `host`; returns the window's box.
  QCheckBox* transmitterAndServingWindow(LinkTestHost& host) {
    transmitter = new TCorvellTransmitterWindow(&host, 1, keys);
    host.addChild(transmitter, transmitter->windowTitle());
    device = servingWindow(host, "TRT37Window");
    // Null when the window has no box named ServerBox, as for classes that do not serve.
    return device->findChild<QCheckBox*>("ServerBox");
  }

  // The base teardown runs first, so the windows and their endpoints are gone before the area's
  // absence is checked.
  void TearDown() override {
    DataloggerWindowTest::TearDown();
    expectLinkAreaGone(keys);
  }

  LinkKeys keys = uniqueLinkKeys();
  TCorvellTransmitterWindow* transmitter = nullptr;
  DeviceWindow* device = nullptr;
};

TEST_F(LinkWindows, ServingWindowFeedsTheTransmitterWhileItsBoxIsTicked) {
  // Service mode is what makes the server box visible; the next case shows it hidden without.
  appState().CalibrationServiceMode = true;
  LinkTestHost host;
  QCheckBox* box = transmitterAndServingWindow(host);
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->text(), "I am the server");

  publish(device, "20.5", "21.5");  // box not ticked: nothing is served
  // Nothing was fed, so a serve tick leaves the transmitter not serving and the caption plain.
  transmitter->serveTick();
  EXPECT_FALSE(transmitter->serving());
  EXPECT_EQ(host.caption(), "Brenlow Vantrel");

  box->setChecked(true);
  publish(device, "20.6", "21.6");
  // The heading row plus one row per instrument row gives 3; each row carries name, value, units
  // and the engine's own time and date.
  ASSERT_EQ(transmitter->state().grid().size(), 3u);
  EXPECT_EQ(transmitter->state().grid()[2], (std::vector<std::string>{"CH2", "21.6", "C",
                                                                      device->engine().rows()[1].time,
                                                                      device->engine().rows()[1].date}));
  // The radio buttons are picked by ServingOption for the window class; ticking the box checked
  // this one.
  auto* option = transmitter->findChildren<QRadioButton*>()[ServingOption("TRT37Window")];
  EXPECT_TRUE(option->isChecked());
  EXPECT_EQ(option->text(), "Brenlow RT-37");
  transmitter->serveTick();
  // Only after a serve tick does the main caption name the served device.
  EXPECT_EQ(host.caption(), "Brenlow Vantrel Server: Brenlow RT-37");
  EXPECT_EQ(transmitter->findChild<QLabel*>("ServingLabel")->text(), "Brenlow RT-37");

  // Unticked: the option clears with the next reading, the caption with the next serve tick.
  box->setChecked(false);
  publish(device, "20.7", "21.7");
  EXPECT_FALSE(option->isChecked());
  transmitter->serveTick();
  EXPECT_EQ(host.caption(), "Brenlow Vantrel");
  EXPECT_EQ(transmitter->state().grid()[1][1], "20.6");  // the last served grid stays
}

TEST_F(LinkWindows, OutsideServiceModeTheBoxIsHiddenAndNothingIsFed) {
  LinkTestHost host;
  QCheckBox* box = transmitterAndServingWindow(host);
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isHidden());
  // Ticking a hidden box still feeds nothing.
  box->setChecked(true);
  publish(device, "20.5", "21.5");
  EXPECT_FALSE(transmitter->serving());
  // A window that does not serve has no box at all.
  EXPECT_FALSE(servingWindow(host, "TDostmann600Window")->findChild<QCheckBox*>("ServerBox"));
}

TEST_F(LinkWindows, ReceivedRowsReachTheDataloggerAndSilenceShowsThemInvalid) {
  makeWindow();
  std::int64_t now = 0;
  LinkTestHost host;
  auto* receiver = new TCorvellReceiverWindow(&host, 2, keys, [&now] { return now; });
  host.addChild(receiver, receiver->windowTitle());
  // The title carries the receiver's address, 1, and the main caption follows it; the transmitter
  // below looks for that address.
  EXPECT_EQ(receiver->windowTitle(), "Link Receiver 1");
  EXPECT_EQ(host.caption(), "Brenlow Vantrel - Link Receiver 1");
  EXPECT_TRUE(showsText(receiver, "Nothing received yet"));

  LinkTransmitter transmitter(keys);
  ASSERT_TRUE(transmitter.open());
  transmitter.search();
  ASSERT_TRUE(serveEventsUntil([&] { return transmitter.receiverFound(1); }));
  TransmitterState state;
  state.copyGrid({{"Channel"}, {"CH1", "20.5", "C", "10:00:00", "13/12/2026"}, {"CH2", "21.5", "C", "10:00:00", "13/12/2026"}});
  transmitter.publish(state.text());
  ASSERT_TRUE(serveEventsUntil([&] { return receiver->receiver().receptions() == 1; }));
  EXPECT_EQ(receiver->grid()->item(2, 0)->text(), "CH2");
  EXPECT_FALSE(showsText(receiver, "Nothing received yet"));
  // Plain words only: none of the names the two sides find each other by.
  for (QLabel* label : receiver->findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains("Corvell")) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(QString::fromStdString(keys.server()))) << label->text().toStdString();
  }

  // RefreshChannelTable must run before each read of channelTable, so the table reflects the
  // receiver's current rows and marks.
  window_->RefreshChannelTable();
  auto table = window_->datalogger().channelTable();
  ASSERT_GE(table.size(), 2u);
  // Only row 1, marked at creation, reaches the table; CH2 stays out until its mark is set.
  EXPECT_EQ(table[1][0], "CH1");  // the channel name alone
  EXPECT_DOUBLE_EQ(std::stod(table[1][1]), 20.5);  // in the table's number format
  EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& row) { return row[0] == "CH2"; }), 0);

  // Row 2 is unmarked until clicked.
  receiver->toggleMark(2);
  window_->RefreshChannelTable();
  table = window_->datalogger().channelTable();
  ASSERT_GE(table.size(), 3u);
  EXPECT_EQ(table[2][0], "CH2");

  // Five seconds without a text: the values are invalid, not the server's last.
  now += kLinkSilenceMs;
  // The status tick runs the silence check against the moved clock, so both marked rows below read
  // -1000.
  receiver->statusTick();
  window_->RefreshChannelTable();
  table = window_->datalogger().channelTable();
  EXPECT_DOUBLE_EQ(std::stod(table[1][1]), -1000);
  EXPECT_DOUBLE_EQ(std::stod(table[2][1]), -1000);
}

TEST_F(LinkWindows, CopyThatServesAndReceivesDoesNotRefreshItsDataloggerFromTheLink) {
  appState().CalibrationServiceMode = true;
  LinkTestHost host;
  auto* logger = new StandInDatalogger;
  host.addChild(logger, QStringLiteral("Datalogger"));
  auto* transmitter = new TCorvellTransmitterWindow(&host, 2, keys);
  host.addChild(transmitter, transmitter->windowTitle());
  auto* receiver = new TCorvellReceiverWindow(&host, 3, keys);
  host.addChild(receiver, receiver->windowTitle());
  // Feeds the transmitter as a serving window would, with no device window; true turns serving on.
  transmitter->feedFromDevice(ServingOption("TOlvexWindow"), true, {{"H"}, {"CH1", "20.5"}});
  EXPECT_TRUE(showsText(transmitter, "Looking..."));
  ASSERT_TRUE(serveEventsUntil([&] {
    // Search runs only on search ticks, so the loop drives them until address 1 is found.
    transmitter->searchTick();
    return transmitter->transmitter().receiverFound(1);
  }));
  // Found is not yet connected: the server says so only once the client has taken a reading.
  EXPECT_TRUE(showsText(transmitter, "Client found, nothing served yet"));
  // One line per found address with its reading count, which changes only after the receiver has
  // taken a text.
  auto* list = transmitter->findChild<QPlainTextEdit*>("ReceiverHandles");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->toPlainText(), "Address 1: no reading yet");
  // The serve tick publishes; "Client connected" waits for the receiver's reception to come back
  // to the transmitter.
  transmitter->serveTick();
  ASSERT_TRUE(serveEventsUntil([&] { return receiver->receiver().receptions() == 1; }));
  ASSERT_TRUE(serveEventsUntil([&] { return showsText(transmitter, "Client connected"); }));
  EXPECT_EQ(list->toPlainText(), "Address 1: 1 reading received");
  for (QLabel* label : transmitter->findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains("Corvell")) << label->text().toStdString();
  EXPECT_EQ(receiver->rows()[1][1], "20.5");
  // The receiver has the rows, but while this copy serves, its datalogger is not refreshed from
  // the link.
  EXPECT_EQ(logger->refreshes, 0);

  // Not serving any more: the next text refreshes the datalogger.
  transmitter->feedFromDevice(ServingOption("TOlvexWindow"), false, {});
  ASSERT_TRUE(serveEventsUntil([&] {
    // Serving stopped, so the last state is published directly on each poll until a second
    // reception arrives.
    transmitter->transmitter().publish(transmitter->state().text());
    return receiver->receiver().receptions() >= 2;
  }));
  EXPECT_GE(logger->refreshes, 1);
}

TEST_F(LinkWindows, BothWindowsSayWhileAHungProcessHoldsTheAreaAndGoOnAfter) {
  appState().CalibrationServiceMode = true;
  std::int64_t now = 0;
  LinkTestHost serving, receiving;
  auto* transmitter = new TCorvellTransmitterWindow(&serving, 1, keys);
  serving.addChild(transmitter, transmitter->windowTitle());
  auto* receiver = new TCorvellReceiverWindow(&receiving, 1, keys, [&now] { return now; });
  receiving.addChild(receiver, receiver->windowTitle());
  // A bound of 0 makes the first blocked serve tick report the held area.
  transmitter->transmitter().setLockBound(0);
  transmitter->feedFromDevice(ServingOption("TOlvexWindow"), true, {{"H"}, {"CH1", "20.5"}, {"CH2", "21.5"}});
  const QString held = QString::fromStdString("The link area \"" + keys.area() + "\" is held by another process.");

  SharedLinkArea hung(keys.area());
  ASSERT_TRUE(hung.open());
  ASSERT_TRUE(hung.tryLock());
  transmitter->serveTick();
  EXPECT_EQ(transmitter->findChild<QLabel*>("ServingLabel")->text(), held);
  // The first tick at 0 does not report; the tick at kLinkLockBoundMs does.
  receiver->statusTick();
  now = kLinkLockBoundMs;
  receiver->statusTick();
  EXPECT_TRUE(showsText(receiver, held));

  hung.unlock();
  // After the release, search and serve ticks are driven together until the receiver takes a text;
  // the label goes back to the device's name.
  ASSERT_TRUE(serveEventsUntil([&] {
    transmitter->searchTick();
    transmitter->serveTick();
    return receiver->receiver().receptions() >= 1;
  }));
  EXPECT_EQ(transmitter->findChild<QLabel*>("ServingLabel")->text(), "Brenlow Olvex");
  EXPECT_EQ(receiver->rows()[2][1], "21.5");
  receiver->statusTick();
  // The receiver's next status tick replaces the held message with the found text.
  ASSERT_TRUE(serveEventsUntil([&] { return showsText(receiver, "Link server found"); }));
  EXPECT_FALSE(showsText(receiver, held));
}

// Both windows ask for the same address; the second is refused with a message and left at 0.
TEST_F(LinkWindows, TakenAddressIsRefusedWithAMessageAndTypedKeysAreDiscarded) {
  LinkTestHost first, second;
  auto* r1 = new TCorvellReceiverWindow(&first, 2, keys);
  first.addChild(r1, r1->windowTitle());
  auto* r2 = new TCorvellReceiverWindow(&second, 2, keys);
  second.addChild(r2, r2->windowTitle());
  EXPECT_EQ(shownTexts(), QStringList{"Address 1 is already taken by another receiver."});
  EXPECT_EQ(r2->receiver().address(), 0);
  r2->chooseAddress(10);
  EXPECT_EQ(r2->receiver().address(), 10);
  EXPECT_EQ(r2->windowTitle(), "Link Receiver 10");
  EXPECT_EQ(second.caption(), "Brenlow Vantrel - Link Receiver 10");
  r2->chooseAddress(1);  // refused again: address 10 is kept
  EXPECT_EQ(r2->receiver().address(), 10);
  auto* list = r2->findChild<QComboBox*>("AddressList");
  EXPECT_EQ(list->currentText(), "10");
  // Typing "3" into the list leaves the choice at 10: the address changes only through
  // chooseAddress.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
  QCoreApplication::sendEvent(list, &key);
  EXPECT_EQ(list->currentText(), "10");
}

TEST_F(LinkWindows, ServerButtonAsksOnceAndRefusesASecondServingCopy) {
  LinkTestHost first, second;
  // The one question is answered yes; a second would find no answer queued.
  boxes_.answers = {true};
  ShowLinkTransmitter(first, 4, keys);
  // The window appears only after the question, through the event loop, so the test waits for it.
  ASSERT_TRUE(serveEventsUntil([&] { return first.childWindows().size() == 1; }));
  EXPECT_EQ(shownTexts(), QStringList{"Only one server instance is permitted, do you wish to continue ?"});
  EXPECT_EQ(first.childWindows()[0]->windowTitle(), "Link Server");
  qobject_cast<TCorvellTransmitterWindow*>(first.childWindows()[0]->widget())->serveTick();

  // An existing window is brought forward without asking again; the second host has no window, so
  // it asks and is refused.
  ShowLinkTransmitter(first, 4, keys);  // exists: shown, not asked again
  ShowLinkTransmitter(second, 4, keys);
  ASSERT_TRUE(serveEventsUntil([&] { return shownTexts().size() == 2; }));
  EXPECT_EQ(shownTexts()[1], "Brenlow Vantrel is already running.");
  // The refused copy gets no window at all.
  EXPECT_TRUE(second.childWindows().isEmpty());
}

// The device selector covers the link windows whenever the Interface view is shown: "Client" and
// "Server" on an existing window bring it back in front, active, also from minimised, and make
// no second window.
TEST_F(LinkWindows, ClientAndServerBringTheirExistingWindowsBackInFront) {
  // Shown and sized so that stacking and activation of the sub-windows take effect.
  LinkTestHost host;
  host.hostWidget()->resize(1000, 700);
  host.hostWidget()->show();
  QMdiArea* area = host.childArea();
  QMdiSubWindow* selector = host.addChild(new QWidget, QStringLiteral("Device Selector"));
  selector->setGeometry(0, 0, 900, 600);
  selector->show();
  // The last window in stacking order is the front-most one.
  const auto onTop = [area] { return area->subWindowList(QMdiArea::StackingOrder).last(); };
  // Puts the selector in front and active, as showing the Interface view does.
  const auto cover = [&] {
    selector->raise();
    area->setActiveSubWindow(selector);
    ASSERT_EQ(onTop(), selector);
  };

  ShowLinkReceiver(host, 4, keys);
  ASSERT_EQ(host.childWindows().size(), 2);
  QMdiSubWindow* receiver = host.childWindows()[1];
  ASSERT_TRUE(qobject_cast<TCorvellReceiverWindow*>(receiver->widget()));
  EXPECT_EQ(onTop(), receiver);
  cover();
  // A second call finds the existing receiver and brings it back, active, instead of making
  // another.
  ShowLinkReceiver(host, 4, keys);
  EXPECT_EQ(host.childWindows().size(), 2);
  EXPECT_EQ(onTop(), receiver);
  EXPECT_EQ(area->activeSubWindow(), receiver);
  // Even a minimised window is restored and raised.
  receiver->showMinimized();
  cover();
  ShowLinkReceiver(host, 4, keys);
  EXPECT_FALSE(receiver->isMinimized());
  EXPECT_EQ(onTop(), receiver);

  boxes_.answers = {true};
  ShowLinkTransmitter(host, 4, keys);
  ASSERT_TRUE(serveEventsUntil([&] { return host.childWindows().size() == 3; }));
  QMdiSubWindow* transmitter = host.childWindows()[2];
  ASSERT_TRUE(qobject_cast<TCorvellTransmitterWindow*>(transmitter->widget()));
  EXPECT_EQ(onTop(), transmitter);
  cover();
  ShowLinkTransmitter(host, 4, keys);  // exists: brought forward at once, nothing asked
  EXPECT_EQ(onTop(), transmitter);
  EXPECT_EQ(area->activeSubWindow(), transmitter);
  // Still only the first question: the existing server window was raised without asking.
  EXPECT_EQ(shownTexts().size(), 1);
  EXPECT_EQ(host.childWindows().size(), 3);
}

}  // namespace
}  // namespace vantrel
