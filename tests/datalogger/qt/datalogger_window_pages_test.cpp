// The datalogger window's pages, captions and the bar below them before anything is logged.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "base/qt/balloon_tips.h"
#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/last_data_logged_page.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger_window_fixture.h"

namespace vantrel {
namespace {

QStringList tabTexts(const QTabWidget* tabs) {
  QStringList out;
  for (int i = 0; i < tabs->count(); ++i) out.append(tabs->tabText(i));
  return out;
}

// The expected texts come from the caption table as it stands when the window is built, so a
// translation loaded earlier would change them.
TEST_F(DataloggerWindowTest, BuildsFivePagesCaptionedFromTheCaptionTable) {
  TDataloggerWindow& w = makeWindow();
  EXPECT_EQ(w.windowTitle(), "Datalogger");
  EXPECT_EQ(tabTexts(w.pages()), QStringList({"Current Interface Data", "Last Data Logged", "Trend Graph",
                                              "Test Setup", "Units Under Test"}));
  EXPECT_EQ(tabTexts(w.setupPages()), QStringList({"Test Parameters", "Reference Standard", "Default Decimal Places"}));
  EXPECT_EQ(tabTexts(w.lastDataLogged()), QStringList({"Last Scan", "Run Data", "Data Files"}));
  // Every top-level page must carry an icon; the index is streamed so that a failure names the
  // page.
  for (int i = 0; i < w.pages()->count(); ++i) EXPECT_FALSE(w.pages()->tabIcon(i).isNull()) << i;
}

TEST_F(DataloggerWindowTest, TableHeadingsFollowATranslatedCaptionTable) {
  TDataloggerWindow& w = makeWindow();
  const QStringList english{"", "Value", "Units", "Time", "Date", "", "Ref", "SP", "Decimals"};
  // Row 0 of the channel table holds the headings, one per column, with blanks in the first and
  // the sixth column.
  for (int c = 0; c < ChannelTableView::kColumns; ++c) EXPECT_EQ(w.channelTable()->cellText(0, c), english[c]) << c;

  // A translation loaded after creation reaches the headings and tabs the next time the window
  // is prepared for showing.
  textTables().captions[17].currentText = "Aktuelle Daten";
  textTables().captions[27].currentText = "Bezug";
  // The new texts appear only once prepareFirstShow reads the caption table again: entry 17 lands
  // on the Current Interface Data tab and entry 27 on the Ref heading.
  w.prepareFirstShow();
  EXPECT_EQ(w.pages()->tabText(TDataloggerWindow::kCurrentData), "Aktuelle Daten");
  EXPECT_EQ(w.channelTable()->cellText(0, ChannelTableView::kRef), "Bezug");
}

TEST_F(DataloggerWindowTest, FirstShowOpensTestParametersWithStopDown) {
  TDataloggerWindow& w = makeWindow();
  // Before anything is started the logger is off: Stop is the pressed button, the cycle timer is
  // idle and the bar says Logger Off.
  w.prepareFirstShow();
  EXPECT_EQ(w.pages()->currentIndex(), TDataloggerWindow::kTestSetup);
  EXPECT_EQ(w.setupPages()->currentWidget(), static_cast<QWidget*>(w.testParameters()));
  EXPECT_TRUE(w.stopButton()->isChecked());
  EXPECT_FALSE(w.startButton()->isChecked());
  EXPECT_FALSE(w.cycleTimer()->isActive());
  EXPECT_FALSE(w.loggingRunning());
  EXPECT_EQ(w.barText("Setpoint"), "No setpoint selected");
  EXPECT_EQ(w.barText("Reference"), "No reference selected");
  EXPECT_EQ(w.barText("Next Scan Due:"), "Logger Off");
}

TEST_F(DataloggerWindowTest, TestParametersShowThePresets) {
  TestParametersPage& page = *makeWindow().testParameters();
  EXPECT_EQ(page.testPointCount(), 4);
  EXPECT_EQ(page.readingsAfterStability(), 3);
  EXPECT_EQ(page.stabilityCount(), 10);
  EXPECT_EQ(page.spreadTolerance(), "0.5");
  EXPECT_EQ(page.offsetLimit(), "0.5");
  EXPECT_EQ(page.parkingTemperature(), "25.0");
  EXPECT_EQ(page.loggingIntervalItem(), 3);
  // The logging interval is kept as an index into intervalTexts, not in minutes: item 3 is one
  // minute and item 15 is sixty.
  EXPECT_EQ(TestParametersPage::intervalTexts().value(3), "1 minute");
  EXPECT_EQ(TestParametersPage::intervalTexts().value(15), "60 minutes");
  // Row 0 and column 0 of the set-point grid are headings, so Temperature n sits in row n, from 1
  // to 30.
  QTableWidget* grid = page.setpointGrid();
  EXPECT_EQ(grid->item(0, 1)->text(), "Setpoint");
  EXPECT_EQ(grid->item(1, 0)->text(), "Temperature 1");
  EXPECT_EQ(grid->item(30, 0)->text(), "Temperature 30");
  QStringList titles;
  // Group boxes are matched by title only, so their order and nesting on the page do not matter.
  for (const QGroupBox* box : page.findChildren<QGroupBox*>()) titles << box->title();
  for (const char* title : {"Number of Test Points", "Readings Per Setpoint AFTER Stability",
                            "Stability of Reference Temperature", "Logging Interval"})
    EXPECT_TRUE(titles.contains(title)) << title << " among " << titles.join(", ").toStdString();
}

TEST_F(DataloggerWindowTest, TestPointCountShowsThatManyRowsAndKeepsHiddenTexts) {
  TestParametersPage& page = *makeWindow().testParameters();
  page.setSetpointTexts({"10", "20", "30", "40", "50"});
  // Lowering the count hides grid rows instead of dropping their texts: with two points,
  // setpointTexts returns only the shown rows and row 3 (Temperature 3) is hidden.
  page.setTestPointCount(2);
  EXPECT_EQ(page.setpointTexts(), QStringList({"10", "20"}));
  EXPECT_TRUE(page.setpointGrid()->isRowHidden(3));
  // Raising the count again brings back the texts 30, 40 and 50 that were typed before.
  page.setTestPointCount(5);
  EXPECT_EQ(page.setpointTexts(), QStringList({"10", "20", "30", "40", "50"}));
  // The slider holds the count within its range.
  page.setTestPointCount(40);
  // Out-of-range counts are clamped rather than refused: 40 becomes kMaxPoints and 0 becomes
  // kMinPoints.
  EXPECT_EQ(page.testPointCount(), TestParametersPage::kMaxPoints);
  page.setTestPointCount(0);
  EXPECT_EQ(page.testPointCount(), TestParametersPage::kMinPoints);
}

TEST_F(DataloggerWindowTest, EditedTestParametersReachTheDatalogger) {
  TDataloggerWindow& w = makeWindow();
  TestParametersPage& page = *w.testParameters();
  // The page counts set-points from 1, like the grid rows, and the datalogger counts them from 0,
  // so point 1 lands in setpoints.at(0).
  page.setSetpointText(1, "150.5");
  page.setSpreadTolerance("0.2");
  page.setLoggingIntervalItem(1);
  page.setStabilityCount(5);
  // There is no apply step: each setter above has already pushed its value into the datalogger's
  // settings.
  const TestSettings& s = w.datalogger().settings();
  EXPECT_EQ(s.setpoints.at(0), "150.5");
  EXPECT_EQ(s.spreadTolerance, "0.2");
  EXPECT_EQ(s.loggingInterval, 1);
  EXPECT_EQ(s.stabilityCount, 5);
}

TEST_F(DataloggerWindowTest, TipsAreAttachedAndRemoved) {
  TDataloggerWindow& w = makeWindow();
  w.setTipsShown(true);
  // The tips object exists only while tips are shown, and it holds at least 23 tips.
  ASSERT_NE(balloonTipsOf(&w), nullptr);
  EXPECT_GE(balloonTipsOf(&w)->tipCount(), 23);
  EXPECT_TRUE(w.startButton()->toolTip().contains("Start and Pause"));
  w.setTipsShown(false);
  // Hiding the tips removes the object and also empties the plain tool tips.
  EXPECT_EQ(balloonTipsOf(&w), nullptr);
  EXPECT_TRUE(w.startButton()->toolTip().isEmpty());
}

TEST_F(DataloggerWindowTest, NothingIsRebuiltOrLoggedOnceTheProgramIsClosing) {
  TestDevice& device = addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
  TDataloggerWindow& w = makeWindowOverDevices();
  boxes_.defaultAnswer = true;
  w.startButton()->click();
  ASSERT_TRUE(w.loggingRunning());
  // The closing flag is raised only after logging has started, so the values and the block file
  // below show that it stops work already under way.
  appState().ClosingFlag = true;
  device.publish({"99.000"});
  // Column 1 of row 1 is the thermometer's value; its first two characters must not become 99.
  EXPECT_NE(w.datalogger().channelTable()[1][1].substr(0, 2), "99");
  // The interval preset is one minute, so 61 000 ms puts a scan past due.
  clock_.advance(61'000);
  w.cycleTick();
  EXPECT_FALSE(std::filesystem::exists(folder() / "Block1.txt"));
}

}  // namespace
}  // namespace vantrel
