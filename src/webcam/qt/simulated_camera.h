#pragma once
// A camera for demonstrations and trials without hardware: a 640 by 480 test picture of colour
// bars, a disc that moves across it and the time of day, drawn afresh ten times a second.
#include <memory>

#include "webcam/qt/frame_source.h"

class QTimer;

namespace vantrel {

class SimulatedCamera final : public FrameSource {
  Q_OBJECT
 public:
  explicit SimulatedCamera(QObject* parent = nullptr);
  bool start() override;
  QImage latestFrame() const override { return frame_; }
  QString description() const override;

  // The picture at `msecsSinceEpoch` (the clock of the drawn time and of the disc's place).
  static QImage drawFrame(qint64 msecsSinceEpoch);

 private:
  QTimer* timer_ = nullptr;
  QImage frame_;
};

}  // namespace vantrel
