#pragma once
#include <QWidget>

#include "devices/framework/trend_graph.h"

namespace vantrel {

// Paints the primitives of drawTrendGraph on a white box. Until a range is chosen (setScale) the
// graph keeps one that fits its readings: fitted again whenever a reading leaves it.
class TrendGraphWidget final : public QWidget {
  Q_OBJECT
 public:
  TrendGraphWidget(const TrendHistory& history, QWidget* parent = nullptr);
  // The user's range and decimals: the graph stops fitting its readings.
  void setScale(const GraphScale& scale);
  const GraphScale& scale() const { return scale_; }
  bool fitsReadings() const { return fitting_; }
  // Fits the range to the readings now when they left it (or none was fitted yet).
  void fitReadings();

 signals:
  void scaleFitted(const vantrel::GraphScale& scale);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TrendHistory& history_;
  GraphScale scale_;
  bool fitting_ = true;
  bool fitted_ = false;
};

}  // namespace vantrel
