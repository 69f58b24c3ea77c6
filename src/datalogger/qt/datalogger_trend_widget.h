#pragma once
// The datalogger's "Trend Graph" page: the graph of the last 100 logged values of every channel,
// the "Trace Colours" list (double-click a row to choose its colour) and "Trace Settings" (pen
// width, decimals of the value axis, value range with "Apply").
//
// Use from the datalogger window:
//   after each channel-table rebuild:  trend->setChannelLabels(labels);   // column 0 of each row
//   at every scan:                     trend->AppendTrendPoint(lastScanValueTexts, timeOfDay);
//   at Start:                          trend->clearHistories();
//   tips on:                           trend->addBalloonTips(tips);        // balloon tips 10, 11, 12
#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datalogger/datalogger_trend.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vantrel {

class BalloonTips;

class DataloggerTrendWidget : public QWidget {
  Q_OBJECT

 public:
  // With a trend of its own.
  explicit DataloggerTrendWidget(QWidget* parent = nullptr);
  // Showing a trend the caller owns (and may feed directly; then call refresh()).
  explicit DataloggerTrendWidget(DataloggerTrend& trend, QWidget* parent = nullptr);
  ~DataloggerTrendWidget() override;

  DataloggerTrend& trend() { return trend_; }
  const DataloggerTrend& trend() const { return trend_; }

  // Resize to the channel table and relabel the "Trace Colours" list; redraws.
  void setChannelLabels(const std::vector<std::string>& labels);
  // One point per row from the "Last Scan" value texts; redraws.
  void AppendTrendPoint(const std::vector<std::string>& lastScanValues, double timeOfDay);
  // Every history back to 0 (Start); redraws.
  void clearHistories();
  // Rebuilds the colour list from the trend and redraws (after feeding the trend directly).
  void refresh();

  // Attaches balloon tips 10 ("Trace Colours"), 11 ("Trace Settings") and 12 (graph).
  void addBalloonTips(BalloonTips& tips);

  // "Apply": a bad number or max <= min shows message 16, puts the last good range back in the
  // fields and keeps it. Returns whether the new range was taken.
  bool pressApply();
  // As a double click on a row of "Trace Colours": asks the colour chooser, sets the colour on OK.
  void chooseColour(int row);
  // The colour chooser: (parent, current colour) -> the new colour, or an invalid QColor when
  // cancelled. The toolkit's colour dialog unless replaced.
  using ColourChooser = std::function<QColor(QWidget* parent, const QColor& current)>;
  void setColourChooser(ColourChooser chooser);

  // Controls, for tests and the window's own wiring.
  QWidget* graphArea() const { return graph_; }
  QTableWidget* colourList() const { return colours_; }
  QComboBox* penWidthList() const { return penWidth_; }
  QComboBox* decimalsList() const { return decimals_; }
  QLineEdit* axisMinField() const { return min_; }
  QLineEdit* axisMaxField() const { return max_; }
  QPushButton* applyButton() const { return apply_; }
  QWidget* colourBox() const { return colourBox_; }
  QWidget* settingsBox() const { return settingsBox_; }

 signals:
  // The mouse moved over the graph (the window shows "Datalogger Trend Graph" in the status panel).
  void mouseOverGraph();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void fillColourList();
  void showRange();

  std::unique_ptr<DataloggerTrend> own_;
  DataloggerTrend& trend_;
  ColourChooser chooser_;
  QWidget* graph_ = nullptr;
  QWidget* colourBox_ = nullptr;
  QWidget* settingsBox_ = nullptr;
  QTableWidget* colours_ = nullptr;
  QComboBox* penWidth_ = nullptr;
  QComboBox* decimals_ = nullptr;
  QLineEdit* min_ = nullptr;
  QLineEdit* max_ = nullptr;
  QPushButton* apply_ = nullptr;
};

}  // namespace vantrel
