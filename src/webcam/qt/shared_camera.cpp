/*
 * Decides which frame source a connection gets and keeps the program's one connected source
 * together with its owner. createConfiguredFrameSource uses an installed factory first. Without
 * one it follows the camera setting, giving either the simulated camera or a Qt camera chosen by
 * name. SharedCamera::connect hands back an existing source unchanged and records the owner only
 * when it creates the source, so release calls from any other pointer are ignored.
 */
#include "webcam/qt/shared_camera.h"

#include "webcam/camera_setting.h"
#include "webcam/qt/camera_frame_source.h"
#include "webcam/qt/simulated_camera.h"

namespace vantrel {
namespace {

FrameSourceFactory& factory() {
  static FrameSourceFactory f;
  return f;
}

}  // namespace

void setFrameSourceFactory(FrameSourceFactory f) { factory() = std::move(f); }

std::unique_ptr<FrameSource> createConfiguredFrameSource() {
  if (factory()) return factory()();
  const CameraChoice choice = ReadCameraSetting();
  if (choice.simulated) return std::make_unique<SimulatedCamera>();
  return createCameraFrameSource(QString::fromStdString(choice.name));
}

SharedCamera& SharedCamera::instance() {
  static SharedCamera camera;
  return camera;
}

FrameSource* SharedCamera::connect(const void* owner) {
  if (source_) return source_.get();
  std::unique_ptr<FrameSource> source = createConfiguredFrameSource();
  // A source that cannot be made or fails to start is destroyed here, so nothing is held and
  // owner_ is left unset.
  if (!source || !source->start()) return nullptr;
  source_ = std::move(source);
  owner_ = owner;
  return source_.get();
}

void SharedCamera::release(const void* owner) {
  if (!source_ || owner != owner_) return;
  source_.reset();
  owner_ = nullptr;
}

}  // namespace vantrel
