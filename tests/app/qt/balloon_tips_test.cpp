// The balloon-tip service: one service per window while tips are on, tips that carry title, icon
// and text, and controls that get their own tool tips back when tips go off.
#include "base/qt/balloon_tips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

#include "base/qt/main_form_host.h"
#include "base/text_tables.h"
#include "main_form_fixture.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

// A window that follows the tips state the way every window does.
class TippedWindow : public QWidget, public MainFormChild {
 public:
  // The label gets a tip of its own so that removal can be seen giving it back. The button has
  // none, so its tool tip must be empty once tips are off. The tab widget has two pages, which
  // makes index 1 valid and leaves index 0 with no tip.
  TippedWindow() {
    auto* layout = new QVBoxLayout(this);
    button = new QPushButton("Start", this);
    label = new QLabel("Value", this);
    label->setToolTip("its own tip");
    tabs = new QTabWidget(this);
    tabs->addTab(new QWidget, "Page 1");
    tabs->addTab(new QWidget, "Page 2");
    layout->addWidget(button);
    layout->addWidget(label);
    layout->addWidget(tabs);
  }
  void setTipsShown(bool on) override {
    // Both calls return void, so returning one here just ends the "off" path before a service
    // could be created.
    if (!on) return RemoveBalloonTips(this);
    BalloonTips& tips = CreateBalloonTips(this);
    // This is the overload with a std::string title and a tip-table entry. The tests expect the
    // resulting button tip to contain "Set the interval".
    tips.AddBalloonTip(button, kInformationIcon, std::string("Information"), BalloonTip(13));
    tips.AddBalloonTip(label, kInformationIcon, QStringLiteral("Information"), QStringLiteral("Last value"));
    // The tab overload takes the tab index before the icon, so 1 here is the second page.
    tips.AddBalloonTip(tabs, 1, kInformationIcon, QStringLiteral("Information"), QStringLiteral("Second page"));
  }
  // Counts BalloonTips objects among the window's children, searching recursively. The counts only
  // mean one service per window if the service is parented under the window it tips.
  int services() const { return static_cast<int>(findChildren<BalloonTips*>().size()); }

  QPushButton* button;
  QLabel* label;
  QTabWidget* tabs;
};

class BalloonTipsTest : public ::testing::Test {
 protected:
  // The application is set up in a member's constructor because members are built in declaration
  // order. That runs it before window_ is constructed, and Qt aborts if a QWidget is made before
  // the application exists.
  struct App {
    App() { testing_support::qtTestApp(); }
  };
  // FillDefaults runs before each test, so every test starts from the same text tables.
  void SetUp() override { FillDefaults(); }
  App app_;  // before any widget
  TippedWindow window_;
};

// Two full rounds show that on and off can repeat without leaving a second service or a stale tip
// behind.
TEST_F(BalloonTipsTest, TogglingTwiceLeavesExactlyOneServiceWhileOnAndNoneWhileOff) {
  for (int round = 0; round < 2; ++round) {
    window_.setTipsShown(true);
    window_.setTipsShown(true);  // a second "on" reuses the service
    EXPECT_EQ(window_.services(), 1) << round;
    // balloonTipsOf finds the window's service, and it still holds exactly the three registered
    // tips.
    EXPECT_EQ(balloonTipsOf(&window_)->tipCount(), 3) << round;
    EXPECT_TRUE(window_.button->toolTip().contains("Set the interval")) << round;
    window_.setTipsShown(false);
    EXPECT_EQ(window_.services(), 0) << round;
    EXPECT_EQ(balloonTipsOf(&window_), nullptr) << round;
    // The button had no tip of its own, so nothing is left once the balloon tip is taken away.
    EXPECT_TRUE(window_.button->toolTip().isEmpty()) << round;
  }
}

// The service must save each control's own tip and display duration when it attaches, and put them
// back when it goes.
TEST_F(BalloonTipsTest, RemovingGivesControlsTheirOwnTipsBack) {
  // This tab tip is set before tips go on, so only the service's saved copy can bring it back.
  window_.tabs->setTabToolTip(1, "own tab tip");
  window_.setTipsShown(true);
  EXPECT_TRUE(window_.label->toolTip().contains("Last value"));
  // While a balloon tip is attached the label uses kBalloonHideDelayMs. The -1 expected after
  // removal is Qt's default, under which the duration follows the text length.
  EXPECT_EQ(window_.label->toolTipDuration(), kBalloonHideDelayMs);
  EXPECT_TRUE(window_.tabs->tabToolTip(1).contains("Second page"));
  EXPECT_TRUE(window_.tabs->tabToolTip(0).isEmpty());
  window_.setTipsShown(false);
  EXPECT_EQ(window_.label->toolTip(), "its own tip");
  EXPECT_EQ(window_.label->toolTipDuration(), -1);
  EXPECT_EQ(window_.tabs->tabToolTip(1), "own tab tip");
}

// Invalid targets never count as tips, and a tip is dropped when its control is destroyed.
TEST_F(BalloonTipsTest, ControlsThatAreGoneOrMissingAreSkipped) {
  BalloonTips& tips = CreateBalloonTips(&window_);
  // A null control is ignored and adds nothing to the count.
  tips.AddBalloonTip(static_cast<QWidget*>(nullptr), kInformationIcon, QStringLiteral("Information"), QStringLiteral("x"));
  // Index 7 is past the two tabs, so this tip is skipped as well.
  tips.AddBalloonTip(window_.tabs, 7, kInformationIcon, QStringLiteral("Information"), QStringLiteral("x"));
  auto* doomed = new QPushButton(&window_);
  tips.AddBalloonTip(doomed, kInformationIcon, QStringLiteral("Information"), QStringLiteral("x"));
  // Only the new button counts, giving 1 of the three calls.
  EXPECT_EQ(tips.tipCount(), 1);
  delete doomed;
  // Deleting the registered control takes the count from 1 to 0, so no tip outlives its control.
  EXPECT_EQ(tips.tipCount(), 0);
  RemoveBalloonTips(&window_);
  RemoveBalloonTips(&window_);  // nothing left to remove
  EXPECT_EQ(window_.services(), 0);
}

// Builds the tip HTML for every icon kind, including the out-of-range values 9 and -1, which must
// render with no symbol and no failure.
TEST_F(BalloonTipsTest, TipShowsIconTitleAndTextWithinTheMaximumWidth) {
  // A 300-character line with no break point pushes the table out to its widest allowed width.
  const QString longLine(300, QLatin1Char('w'));
  const struct {
    int icon;
    const char* symbol;  // empty: no icon
  } icons[] = {{kNoIcon, ""}, {kInformationIcon, "&#x2139;"}, {kWarningIcon, "&#x26A0;"},
               {kErrorIcon, "&#x2716;"}, {9, ""}, {-1, ""}};
  for (const auto& c : icons) {
    // The title and text are given raw. The expected output shows "<", ">" and "&" escaped and
    // each CRLF turned into "<br>".
    const QString html = BalloonTipText(c.icon, "Information", "Line <1>\r\nLine & 2\r\n" + longLine);
    EXPECT_TRUE(html.contains("<b>")) << c.icon;
    EXPECT_TRUE(html.contains("Information")) << c.icon;
    EXPECT_TRUE(html.contains("Line &lt;1&gt;<br>Line &amp; 2<br>")) << c.icon;
    // Each of the three symbols must appear only for its own icon. An empty symbol entry means
    // none of them may appear.
    for (const char* symbol : {"&#x2139;", "&#x26A0;", "&#x2716;"})
      EXPECT_EQ(html.contains(symbol), QString(symbol) == c.symbol) << c.icon << symbol;
    // The width is read from the generated HTML's width attribute.
    const auto width = QRegularExpression("width=\"(\\d+)\"").match(html);
    ASSERT_TRUE(width.hasMatch());
    EXPECT_EQ(width.captured(1).toInt(), kBalloonMaxWidth) << c.icon;
  }
  // A one-word text gives a table narrower than the maximum, so the width follows the content
  // rather than being fixed.
  const auto narrow = QRegularExpression("width=\"(\\d+)\"").match(BalloonTipText(1, "Information", "Short"));
  EXPECT_LT(narrow.captured(1).toInt(), kBalloonMaxWidth);
}

TEST_F(BalloonTipsTest, HoveringTheControlShowsTheTip) {
  window_.show();
  window_.setTipsShown(true);
  // This is the event Qt sends when the mouse rests on a widget, with local point (2,2) mapped to
  // global for placement.
  QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), window_.button->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(window_.button, &hover);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains("Set the interval"));
  // Hiding the tip stops it from staying visible into later tests.
  QToolTip::hideText();
}

// The main window's "Show Tips" reaches every child window; pressing it on, off and on again
// leaves one service in the window.
class ShowTipsThroughTheMainWindow : public MainFormTest {};

// Four presses of the main window's command should alternate the window between one service and
// none.
TEST_F(ShowTipsThroughTheMainWindow, EachPressAttachesOrRemovesTheWindowsTips) {
  auto* window = new TippedWindow;
  // Once added as a child, the window is reached by the command through its MainFormChild hooks.
  form_->addChild(window, "Tipped")->show();
  const int expected[] = {1, 0, 1, 0};
  for (int services : expected) {
    form_->ShowTipsCommand();
    EXPECT_EQ(window->services(), services);
    // The button's tool tip is empty exactly when the window has no service.
    EXPECT_EQ(window->button->toolTip().isEmpty(), services == 0);
  }
}

}  // namespace
}  // namespace vantrel
