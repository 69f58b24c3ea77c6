#pragma once
// The system's camera through Qt Multimedia: a QCamera in a QMediaCaptureSession feeding a
// QVideoSink whose newest frame is kept. Without Qt Multimedia in the build it finds no camera.
#include <QString>
#include <memory>

#include "webcam/qt/frame_source.h"

namespace vantrel {

// The camera whose description equals `name`, or the first camera when `name` is empty; the
// source's start() fails when there is no such camera.
std::unique_ptr<FrameSource> createCameraFrameSource(const QString& name = {});

// Descriptions of the cameras the system offers (empty without Qt Multimedia).
QStringList cameraNames();

}  // namespace vantrel
