// The datalogger's "Trend Graph" page: painting, the "Trace Colours" list and "Trace Settings".
#include "datalogger/qt/datalogger_trend_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QKeyEvent>
#include <memory>

#include "base/qt/balloon_tips.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

// Runs a real trend widget with scripted message boxes. Members are built in the order they are
// declared, so app_ creates the Qt application before widget_ exists.
class TrendWidgetTest : public ::testing::Test {
 protected:
  struct App {
    App() { testing_support::qtTestApp(); }
  };
  // Setting two labels gives the colour list two rows.
  void SetUp() override {
    FillDefaults();
    widget_.resize(700, 400);
    widget_.setChannelLabels({"RT-37 Ch1", "Bath PV"});
  }
  // Showing the widget and processing events gives the graph area its size before it is drawn. It
  // is then painted onto a white image.
  QImage graphImage() {
    widget_.show();
    QApplication::processEvents();
    QWidget* graph = widget_.graphArea();
    QImage image(graph->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    graph->render(&image);
    return image;
  }

  App app_;
  ScriptedMessageBoxes boxes_;
  // guard_ refers to boxes_, so it must be declared after boxes_.
  ScopedMessageBoxes guard_{boxes_};
  DataloggerTrendWidget widget_;
};

TEST_F(TrendWidgetTest, PaintsTheBackgroundAxesAndTracesInTheRowColour) {
  // Trace 1 becomes red. The points below give channel 0 no reading and channel 1 the value 45.
  widget_.trend().setColour(1, {255, 0, 0});
  for (int i = 0; i < 10; ++i) widget_.AppendTrendPoint({"", "45"}, 0.5);  // off the grid lines
  const QImage image = graphImage();
  // Drawing at the image's own size gives the same coordinates the widget painted with.
  const TrendPicture pic = widget_.trend().draw(image.width(), image.height());
  EXPECT_EQ(image.pixelColor(2, 2), QColor(254, 255, 249));               // window colour
  EXPECT_EQ(image.pixelColor(pic.axes[0].x1, 60), QColor(Qt::black));     // right axis
  const TrendLine& last = pic.traces.back();
  // Checking one pixel inside the end of the newest segment avoids the very edge of the graph.
  EXPECT_EQ(image.pixelColor(last.x2 - 1, last.y2), QColor(255, 0, 0));  // newest segment
}

TEST_F(TrendWidgetTest, ColourListFollowsTheRowsAndDoubleClickSetsTheColour) {
  QTableWidget* list = widget_.colourList();
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->item(1, 0)->text(), "Bath PV");
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);

  QColor offered;
  QColor answer;  // invalid: the user cancels
  widget_.setColourChooser([&](QWidget*, const QColor& current) {
    offered = current;
    return answer;
  });
  // Emitting the signal acts like a double-click. The chooser is offered the row's colour, and
  // cancelling leaves that colour unchanged.
  emit list->cellDoubleClicked(1, 0);
  EXPECT_EQ(offered, QColor(30, 110, 200));  // the second colour of the palette
  EXPECT_EQ(widget_.trend().colour(1).b, 200);
  answer = QColor(0, 160, 80);
  emit list->cellDoubleClicked(1, 0);
  EXPECT_EQ(widget_.trend().colour(1).g, 160);
  EXPECT_EQ(list->item(1, 1)->background().color(), QColor(0, 160, 80));

  // Changing the labels keeps colours already chosen. The new row takes the next colour from the
  // palette.
  widget_.setChannelLabels({"RT-37 Ch1", "Bath PV", "Bath SP"});
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->item(2, 0)->text(), "Bath SP");
  EXPECT_EQ(list->item(1, 1)->background().color(), QColor(0, 160, 80));  // kept
  EXPECT_EQ(list->item(2, 1)->background().color(), QColor(20, 150, 60));
}

// The first case, 50 and -50, is accepted and becomes the last good range. Each later case is
// refused with one information box, and the fields are put back to 50 and -50.
TEST_F(TrendWidgetTest, ApplyRefusesAnEmptyOrReversedRangeWithMessage16AndKeepsTheLastGood) {
  const struct {
    const char *max, *min;
    bool taken;
  } cases[] = {{"50", "-50", true}, {"20", "20", false}, {"x", "0", false}, {"0", "10", false}};
  for (const auto& c : cases) {
    boxes_.shown.clear();
    widget_.axisMaxField()->setText(c.max);
    widget_.axisMinField()->setText(c.min);
    widget_.applyButton()->click();
    EXPECT_EQ(boxes_.shown.size(), c.taken ? 0u : 1u) << c.max << "/" << c.min;
    if (!c.taken) {
      EXPECT_EQ(boxes_.shown[0].text, "Please enter valid numbers with maximum greater than minimum.");
      EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Information);
    }
    EXPECT_EQ(widget_.trend().axisMaximum(), 50.0);
    EXPECT_EQ(widget_.trend().axisMinimum(), -50.0);
    EXPECT_EQ(widget_.axisMaxField()->text(), "50");
    EXPECT_EQ(widget_.axisMinField()->text(), "-50");
  }
  // A bad range never reaches the painting: repainting shows no box.
  boxes_.shown.clear();
  // Bad text left in the fields must not show a box when the graph repaints.
  widget_.axisMaxField()->setText("1");
  widget_.axisMinField()->setText("1");
  graphImage();
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(TrendWidgetTest, SettingsListsChangeThePenAndDecimalsAndIgnoreKeys) {
  // These are the default settings after FillDefaults.
  EXPECT_EQ(widget_.penWidthList()->currentText(), "2");
  EXPECT_EQ(widget_.decimalsList()->currentText(), "0.0");
  EXPECT_EQ(widget_.axisMinField()->text(), "0");
  EXPECT_EQ(widget_.axisMaxField()->text(), "100");
  widget_.penWidthList()->setCurrentIndex(2);
  widget_.decimalsList()->setCurrentIndex(3);
  // Index 2 gives a pen width of 3, and index 3 gives 4 decimals.
  EXPECT_EQ(widget_.trend().penWidth(), 3);
  EXPECT_EQ(widget_.trend().decimals(), 4);
  for (QComboBox* list : {widget_.penWidthList(), widget_.decimalsList()}) {
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_1}) {
      // Key_1 carries the text "1", which a combo box could use to search its items. The key press
      // is still ignored here.
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_1 ? "1" : "");
      QApplication::sendEvent(list, &press);
    }
  }
  EXPECT_EQ(widget_.penWidthList()->currentIndex(), 2);
  EXPECT_EQ(widget_.decimalsList()->currentIndex(), 3);
}

TEST_F(TrendWidgetTest, MouseOverTheGraphIsReportedAndTipsCarryTheirTexts) {
  int hovered = 0;
  // One mouse move over the graph area must emit mouseOverGraph exactly once.
  QObject::connect(&widget_, &DataloggerTrendWidget::mouseOverGraph, [&] { ++hovered; });
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget_.graphArea(), &move);
  EXPECT_EQ(hovered, 1);

  BalloonTips& tips = CreateBalloonTips(&widget_);
  widget_.addBalloonTips(tips);
  EXPECT_TRUE(widget_.colourList()->toolTip().contains("Set the colours"));
  EXPECT_TRUE(widget_.settingsBox()->toolTip().contains("Set the plot details"));
  EXPECT_TRUE(widget_.graphArea()->toolTip().contains("A graphical display"));
  // Removing the balloon tips also clears their tooltip texts.
  RemoveBalloonTips(&widget_);
  EXPECT_TRUE(widget_.graphArea()->toolTip().isEmpty());
}

// The widget draws a trend it does not own. Clearing the histories through the widget must empty
// that shared trend.
TEST_F(TrendWidgetTest, StartClearsTheHistoriesOfASharedTrend) {
  DataloggerTrend shared;
  DataloggerTrendWidget view(shared);
  view.setChannelLabels({"A"});
  view.AppendTrendPoint({"12.5"}, 0.1);
  // The newest point sits at index 99 of the history.
  EXPECT_EQ(shared.history(0)[99], 12.5);
  view.clearHistories();
  EXPECT_FALSE(DataloggerTrend::holdsPoint(shared.history(0)[99]));  // empty again, not a reading of 0
}

}  // namespace
}  // namespace vantrel
