#pragma once
#include <QWidget>

#include "devices/framework/trend_graph.h"

namespace vantrel {

// Paints the primitives of drawTrendGraph on a white box.
class TrendGraphWidget final : public QWidget {
  Q_OBJECT
 public:
  TrendGraphWidget(const TrendHistory& history, QWidget* parent = nullptr);
  void setScale(const GraphScale& scale);
  const GraphScale& scale() const { return scale_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const TrendHistory& history_;
  GraphScale scale_;
};

}  // namespace vantrel
