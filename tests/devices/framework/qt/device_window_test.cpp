// The device window over its engine: messages, pages, graph range, dialogs and close.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/text_tables.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/trend_graph_widget.h"
#include "base/qt/message_boxes.h"
#include "devices/framework/qt/select_units_dialog.h"
#include "devices/framework/qt/setpoint_dialog.h"
#include "support/fake_serial_port.h"
#include "support/qt_test_app.h"
#include "support/test_instruments.h"

namespace vantrel {
namespace {

using testing::FakeSerialPort;

using Kind = ScriptedMessageBoxes::Kind;

// Records message boxes instead of showing them.
struct Boxes : ScriptedMessageBoxes {
  // The scope is a member, so the recorder replaces the real message boxes from the moment a Boxes
  // is built until it is destroyed at the end of the test.
  ScopedMessageBoxes scope{*this};
  // Every question is answered yes unless a test changes this, as the Remove test does to take the
  // No path first.
  Boxes() { defaultAnswer = true; }
};

// A set-point provider with selectable units, to reach both dialogs.
class UnitsInstrument final : public Instrument {
 public:
  UnitsInstrument() : Instrument(makeInfo()) {}
  // Two rows, so row index 1 in the units test is the second channel.
  void attached() override { engine().setRows({"Chan 1", "Chan 2"}); }
  void begin() override {}
  void onReply(std::string_view) override {}
  // Each choice is recorded as a (row, index) pair, so a test can tell which of two instruments
  // received it.
  void onUnitsChosen(int row, int index) override { chosen.emplace_back(row, index); }
  void sendSetpoint(const std::string& text) override { setpoints.push_back(text); }
  std::vector<std::pair<int, int>> chosen;
  std::vector<std::string> setpoints;

 private:
  // Both flags are set so that this one instrument can reach the units dialog and the set-point
  // dialog.
  static InstrumentInfo makeInfo() {
    InstrumentInfo info;
    info.title = "UNITS";
    info.selectableUnits = true;
    info.setpointProvider = true;
    return info;
  }
};

// The port is declared before the window, so it is built first and destroyed last; the window
// keeps a pointer to it for its whole life.
struct Window {
  FakeSerialPort port;
  DeviceWindow window;
  template <typename I>
  Window(std::unique_ptr<I> instrument, const QString& caption, const QString& portName = "COM1")
      : window(std::move(instrument), "TTestWindow", caption, portName, 1, nullptr, &port) {}
};

// The fixed text of a failed open, then which port and the system's reason.
TEST(DeviceWindow, BlockCycleOpenFailureShowsMessage14WithThePortAndTheReason) {
  Boxes boxes;
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on /dev/ttyUSB1", "/dev/ttyUSB1");
  // The open result and error text must be set before Start, because Start is what opens the port.
  w.port.openResult = OpenInvalidIdentifier;
  w.port.errorText = "No such file or directory";
  w.window.pressStart();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, Kind::Information);
  // The fixed message, a blank line, then the port the window was given and the reason taken from
  // the port's error text.
  EXPECT_EQ(boxes.shown[0].text, "Serial Port cannot be opened.\n\nPort: /dev/ttyUSB1\nReason: No such file or directory");
  // A failed open leaves the poll timer off.
  EXPECT_FALSE(w.window.engine().timerEnabled());
}

TEST(DeviceWindow, ScanCycleOpenFailureWarnsWithTheFailureTextThePortAndTheReason) {
  Boxes boxes;
  Window w(std::make_unique<testing::ScanTestInstrument>(), "Scan on COM1");
  w.port.openResult = OpenAlreadyOpen;
  w.port.errorText = "Permission denied";
  w.window.pressStart();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, Kind::Warning);
  EXPECT_EQ(boxes.shown[0].text, "The serial port is already open. \n\nPort: COM1\nReason: Permission denied");
  // Besides the warning, the status line names the port and the failure.
  EXPECT_EQ(w.window.engine().statusLine(), "COM1 Port Open FAILED");
}

TEST(DeviceWindow, RangeApplyWithMaximumEqualToMinimumShowsMessage16AndKeepsTheRange) {
  Boxes boxes;
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on COM1");
  // Choice 4 is the -50 to +50 range, so the rejected apply below must leave 50 in place.
  w.window.chooseRange(4);
  EXPECT_FALSE(w.window.applyRange("10", "10"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(Message(16).c_str()));
  EXPECT_EQ(w.window.graphRange().maximum(), 50);
  // The edit box is put back to the kept range, not left showing the rejected text.
  EXPECT_EQ(w.window.findChild<QLineEdit*>("MaxEdit")->text(), "50");
  EXPECT_TRUE(w.window.applyRange("120", "-5"));
  EXPECT_EQ(w.window.graphRange().minimum(), -5);
}

// Until a range is chosen the graph fits its readings and the range boxes show that range; a
// chosen range stays whatever the readings do, and the boxes have room for what is typed.
TEST(DeviceWindow, TheGraphsFirstRangeFitsItsReadingsUntilOneIsChosen) {
  Boxes boxes;
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on COM1");
  TrendGraphWidget* graph = w.window.graph();
  auto* maxEdit = w.window.findChild<QLineEdit*>("MaxEdit");
  auto* minEdit = w.window.findChild<QLineEdit*>("MinEdit");
  EXPECT_TRUE(graph->fitsReadings());
  // With no readings, fitting has nothing to fit, so the default 0 to 100 range and its box stay.
  graph->fitReadings();  // nothing read yet: the range stays
  EXPECT_EQ(maxEdit->text(), "100");

  // The same pair as the narrow-pair case of the fit test, so the fit should give 24.94 to 25.14
  // with two decimals.
  for (const char* reading : {"25.05", "24.95"}) {
    w.window.engine().publish(0, reading, "C");
    w.window.engine().shiftHistory();
  }
  graph->fitReadings();
  EXPECT_NEAR(graph->scale().minimum, 24.94, 1e-9);
  EXPECT_NEAR(graph->scale().maximum, 25.14, 1e-9);
  EXPECT_EQ(graph->scale().decimals, 2);
  EXPECT_EQ(maxEdit->text(), "25.14");
  EXPECT_EQ(minEdit->text(), "24.94");
  // Fitting updates the window's range object as well as the graph and the edit boxes.
  EXPECT_EQ(w.window.graphRange().maximum(), 25.14);

  // A reading outside the range fits it again; inside, it stays.
  w.window.engine().publish(0, "30.0", "C");
  w.window.engine().shiftHistory();
  graph->fitReadings();
  EXPECT_GE(graph->scale().maximum, 30.0);
  const GraphScale wide = graph->scale();
  // 27.0 lies inside the range already widened for 30.0, so the next fit leaves the maximum where
  // it is.
  w.window.engine().publish(0, "27.0", "C");
  w.window.engine().shiftHistory();
  graph->fitReadings();
  EXPECT_EQ(graph->scale().maximum, wide.maximum);

  // Choosing a range stops fitting: 400 lies far above the chosen maximum of 100, yet the maximum
  // stays.
  w.window.chooseRange(0);
  EXPECT_FALSE(graph->fitsReadings());
  w.window.engine().publish(0, "400.0", "C");
  w.window.engine().shiftHistory();
  graph->fitReadings();
  EXPECT_EQ(graph->scale().maximum, 100);

  // The box widens to fit the typed text, so a long value is not cut off.
  minEdit->setText("-1234.56789");
  EXPECT_GE(minEdit->minimumWidth(), minEdit->fontMetrics().horizontalAdvance(minEdit->text()));
  EXPECT_TRUE(boxes.shown.empty());
}

// The line under the buttons tells at a glance whether the window polls and when its last good
// reply came; a time-out's invalid mark does not count as one.
TEST(DeviceWindow, RunningStateShowsPollingAndTheLastGoodReply) {
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on COM1");
  auto* state = w.window.findChild<QLabel*>("RunningState");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->text(), "Stopped - no good reply yet");
  // Only the first word follows the timer; the reply part stays until a good reply arrives.
  w.window.engine().setTimerEnabled(true);
  EXPECT_EQ(state->text(), "Polling - no good reply yet");
  w.window.engine().publish(0, "25.013", "C");
  // The time the engine stored with the reading is the time the label must show.
  const QString good = QString::fromLatin1(w.window.engine().rows()[0].time.c_str());
  EXPECT_EQ(state->text(), "Polling - last good reply " + good);
  // The invalid mark -1000 is published but does not count as a good reply, so the label keeps the
  // earlier time.
  w.window.engine().publish(0, "-1000", "C");
  EXPECT_EQ(state->text(), "Polling - last good reply " + good);
  w.window.engine().setTimerEnabled(false);
  EXPECT_EQ(state->text(), "Stopped - last good reply " + good);
}

TEST(DeviceWindow, BlockCyclePagesSetTheTitle) {
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on COM1");
  w.window.showPage(2);
  EXPECT_EQ(w.window.titleText(), "TEST LINE - Channel Graph");
  w.window.showPage(1);
  EXPECT_EQ(w.window.titleText(), "TEST LINE - Channel Data");
}

TEST(DeviceWindow, UnitsDialogPreselectsByUnitTextAndReachesOnlyItsOwnWindow) {
  EXPECT_EQ(SelectUnitsDialog::entryForUnits("Cel"), 0);
  EXPECT_EQ(SelectUnitsDialog::entryForUnits("Fah"), 1);
  EXPECT_EQ(SelectUnitsDialog::entryForUnits("K"), 2);
  EXPECT_EQ(SelectUnitsDialog::entryForUnits("Probe"), 3);

  auto a = std::make_unique<UnitsInstrument>();
  auto b = std::make_unique<UnitsInstrument>();
  UnitsInstrument* onCom1 = a.get();
  UnitsInstrument* onCom10 = b.get();
  // "Units on COM1" is a prefix of "Units on COM10", so the lookup must match the whole caption to
  // return the first window.
  Window w1(std::move(a), "Units on COM1", "COM1");
  Window w10(std::move(b), "Units on COM10", "COM10");
  DeviceWindow* target = DeviceWindow::findByCaption("Units on COM1");
  ASSERT_EQ(target, &w1.window);
  SelectUnitsDialog::apply(target, 1, 2);
  EXPECT_EQ(onCom1->chosen, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_TRUE(onCom10->chosen.empty());
  // Index -1 stands for Cancel; the instrument's list stays at its one earlier entry.
  SelectUnitsDialog::apply(target, 1, -1);  // Cancel runs no handler for this instrument
  EXPECT_EQ(onCom1->chosen.size(), 1u);
}

TEST(DeviceWindow, SetpointIsCheckedAsANumberBeforeAnythingIsSent) {
  Boxes boxes;
  auto i = std::make_unique<UnitsInstrument>();
  UnitsInstrument* instrument = i.get();
  Window w(std::move(i), "Units on COM1");
  double told = 0;
  // The hook is static and the lambda captures a local by reference, so it is reset at the end to
  // keep later tests from calling into a finished test's stack.
  SetpointDialog::setpointChanged() = [&](DeviceWindow*, double v) { told = v; };
  // The message is compared only at its end because the general not-a-number text may follow the
  // typed value, as it does for the engine's own set-point check.
  EXPECT_FALSE(SetpointDialog::apply(&w.window, "12x"));
  EXPECT_TRUE(instrument->setpoints.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.endsWith(QString::fromLatin1(Message(38).c_str())));
  EXPECT_TRUE(SetpointDialog::apply(&w.window, "37.5"));
  EXPECT_EQ(instrument->setpoints, std::vector<std::string>{"37.5"});
  EXPECT_EQ(told, 37.5);
  SetpointDialog::setpointChanged() = nullptr;
}

TEST(DeviceWindow, RemoveAsksAndClosesOnlyOnYes) {
  Boxes boxes;
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on COM1");
  // Start opens the fake port, so the test can see whether Remove closes it.
  w.window.pressStart();
  int closing = 0;
  QObject::connect(&w.window, &DeviceWindow::closing, [&] { ++closing; });
  boxes.defaultAnswer = false;
  // With the answer No, Remove neither emits closing nor closes the port.
  w.window.pressRemove();
  EXPECT_EQ(closing, 0);
  EXPECT_TRUE(w.port.isOpen());
  boxes.defaultAnswer = true;
  w.window.pressRemove();
  EXPECT_EQ(closing, 1);
  EXPECT_FALSE(w.port.isOpen());
  // The last box shown is the question Remove asked.
  EXPECT_EQ(boxes.shown.back().text, QString::fromLatin1(Message(15).c_str()));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Settings whose availability depends on another choice, and which appear only once the
// instrument has told its configuration.
class DependentSettings final : public Instrument {
 public:
  DependentSettings() : Instrument(InstrumentInfo{}) {}
  void begin() override {}
  void onReply(std::string_view) override {}
  // An empty list until the instrument has told its configuration, which keeps the Settings button
  // hidden.
  std::vector<SettingDescriptor> settings() const override {
    if (!known) return {};
    using K = SettingDescriptor::Kind;
    // CJC is offered only when the probe is a thermocouple, so it starts disabled with the PRT
    // default.
    return {{"Probe", "Probe", K::Choice, {"PRT", "TC"}, probe, true},
            {"CJC", "CJC", K::Check, {}, "FALSE", probe == "TC"}};
  }
  // Only Probe can be changed; any other name is refused with false.
  bool setSetting(const std::string& name, const std::string& value) override {
    if (name != "Probe") return false;
    probe = value;
    return true;
  }
  bool known = false;
  std::string probe = "PRT";
};

TEST(DeviceWindowSettings, PageAppearsWithTheSettingsAndFollowsDependentChoices) {
  auto owned = std::make_unique<DependentSettings>();
  DependentSettings* instrument = owned.get();
  Window w(std::move(owned), "Dep on COM1");
  auto* button = w.window.findChild<QPushButton*>("SettingsButton");
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isHidden());

  instrument->known = true;
  // Telling the engine the rows changed makes the window ask for the settings again and build the
  // page.
  w.window.engine().notifyRowsChanged();  // what an options reply does
  EXPECT_FALSE(button->isHidden());
  auto* probe = w.window.findChild<QComboBox*>("Probe");
  auto* cjc = w.window.findChild<QCheckBox*>("CJC");
  ASSERT_TRUE(probe && cjc);
  EXPECT_FALSE(cjc->isEnabled());
  probe->setCurrentText("TC");
  // The change is passed on through the event loop, so events are processed before the instrument
  // and the CJC box are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(instrument->probe, "TC");
  EXPECT_TRUE(cjc->isEnabled());
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The communications log is shown now and then, not at every line: what it shows must still be
// the engine's log line for line, also when the log was emptied in between.
TEST(DeviceWindowCommsLog, ShowsTheEnginesLinesAfterABurstThatCrossesAClearing) {
  Window w(std::make_unique<testing::LineTestInstrument>(), "Line on COM1");
  auto* view = w.window.findChild<QPlainTextEdit*>("CommsLog");
  ASSERT_NE(view, nullptr);
  const auto expected = [&] {
    QStringList lines;
    for (const std::string& line : w.window.engine().commsLog().lines()) lines << QString::fromLatin1(line.c_str());
    return lines.join('\n');
  };
  // The view is refreshed now and then rather than at each line, so events are served until it
  // matches or the wait runs out.
  const auto serveUntilShown = [&] {
    return testing_support::serveEventsUntil([&] { return view->toPlainText() == expected(); });
  };

  // Thirty lines stay under the clearing limit, so nothing is emptied yet.
  for (int i = 0; i < 30; ++i) w.window.engine().log("line " + std::to_string(i));
  EXPECT_TRUE(serveUntilShown());
  for (int i = 30; i < 75; ++i) w.window.engine().log("line " + std::to_string(i));  // empties the log once
  EXPECT_TRUE(serveUntilShown());
  EXPECT_LT(w.window.engine().commsLog().lines().size(), 51u);
  w.window.engine().log("one more");
  EXPECT_TRUE(serveUntilShown());
}

}  // namespace
}  // namespace vantrel
