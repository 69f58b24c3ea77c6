/*
 * Gives a FrameSource backed by a Qt camera when the build has Qt Multimedia, and otherwise one
 * that never starts. start() picks a camera by its description, or the first camera, and wires the
 * capture session to a video sink. From then on, each frame replaces the kept one and signals
 * frameArrived, and camera errors are sent out as failed. latestFrame converts a frame only on
 * request. cameraNames lists the same descriptions that start() matches against.
 */
#include "webcam/qt/camera_frame_source.h"

#ifdef VANTREL_HAVE_MULTIMEDIA
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace vantrel {
namespace {

#ifdef VANTREL_HAVE_MULTIMEDIA

class CameraFrameSource final : public FrameSource {
 public:
  explicit CameraFrameSource(QString name) : name_(std::move(name)) {}
  ~CameraFrameSource() override {
    if (camera_) camera_->stop();
  }

  bool start() override {
    // A second start on a running source does nothing and still reports success.
    if (camera_) return true;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    const QCameraDevice* chosen = nullptr;
    for (const QCameraDevice& d : inputs)
      if (name_.isEmpty() || d.description() == name_) {
        chosen = &d;
        break;
      }
    if (!chosen) return false;
    description_ = chosen->description();
    camera_ = std::make_unique<QCamera>(*chosen);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      // Kept as it came; turned into an image only when someone looks at it.
      latest_ = frame;
      emit frameArrived();
    });
    connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
      // Only real errors are sent on; a NoError report is ignored.
      if (error != QCamera::NoError) emit failed(text);
    });
    camera_->start();
    return true;
  }

  // Gives an empty QImage until the first valid frame has arrived.
  QImage latestFrame() const override { return latest_.isValid() ? latest_.toImage() : QImage(); }
  QString description() const override { return description_; }

 private:
  QString name_, description_;
  QMediaCaptureSession session_;
  QVideoSink sink_;
  std::unique_ptr<QCamera> camera_;
  QVideoFrame latest_;
};

#else

class CameraFrameSource final : public FrameSource {
 public:
  explicit CameraFrameSource(QString) {}
  // Without Qt Multimedia there is no camera, so starting always fails.
  bool start() override { return false; }
  QImage latestFrame() const override { return {}; }
  QString description() const override { return {}; }
};

#endif

}  // namespace

std::unique_ptr<FrameSource> createCameraFrameSource(const QString& name) {
  return std::make_unique<CameraFrameSource>(name);
}

QStringList cameraNames() {
  QStringList names;
#ifdef VANTREL_HAVE_MULTIMEDIA
  for (const QCameraDevice& d : QMediaDevices::videoInputs()) names << d.description();
#endif
  return names;
}

}  // namespace vantrel
