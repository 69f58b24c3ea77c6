#pragma once
// Where a webcam window's pictures come from: the system's camera through Qt Multimedia, the
// simulated camera of the demonstration, or a synthetic source in tests. The latest frame is
// kept in memory and taken as the still.
#include <QImage>
#include <QObject>
#include <QString>

namespace vantrel {

class FrameSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~FrameSource() override = default;

  // Connects the camera and starts the frames; false when there is no camera to connect.
  virtual bool start() = 0;
  // The newest frame, or a null image while none has arrived.
  virtual QImage latestFrame() const = 0;
  // The camera's name as the system gives it.
  virtual QString description() const = 0;

 signals:
  // A new frame is available.
  void frameArrived();
  // The camera stopped delivering (unplugged, taken by another program).
  void failed(const QString& reason);
};

}  // namespace vantrel
