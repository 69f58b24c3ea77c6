#pragma once
// The data viewer's plot of the chosen test point, laid out afresh for the widget's size at every
// paint.
#include <QWidget>
#include <optional>

#include "datalogger/channel_record.h"
#include "viewer/test_point_plot.h"

namespace vantrel {

class TestPointPlotView : public QWidget {
  Q_OBJECT
 public:
  explicit TestPointPlotView(QWidget* parent = nullptr);

  // Shows test point `testPoint` (from 1) of `record`; nothing shows an empty area.
  void showTestPoint(std::optional<ChannelRecord> record, int testPoint);
  bool hasTestPoint() const { return record_.has_value(); }
  int testPoint() const { return testPoint_; }
  // The plot of the shown test point at the given size (the size it is saved at by default).
  std::optional<TestPointPlot> plot(int width = kSavedPlotWidth, int height = kSavedPlotHeight) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<ChannelRecord> record_;
  int testPoint_ = 0;
};

}  // namespace vantrel
