#pragma once
// A frame source for tests: a picture of one colour of a chosen size, there at once or only when
// the test delivers it, or no camera at all.
#include <QColor>
#include <QImage>
#include <memory>

#include "webcam/qt/frame_source.h"
#include "webcam/qt/shared_camera.h"

namespace vantrel::testing_support {

class SyntheticFrames final : public FrameSource {
 public:
  SyntheticFrames(QSize size, bool present, bool immediate) : size_(size), present_(present), immediate_(immediate) {}
  bool start() override {
    ++starts;
    if (present_ && immediate_) deliver();
    return present_;
  }
  QImage latestFrame() const override { return frame_; }
  QString description() const override { return QStringLiteral("Synthetic"); }
  // A new frame of the source's colour.
  void deliver() {
    frame_ = QImage(size_, QImage::Format_RGB888);
    frame_.fill(QColor(20, 60, 200));
    emit frameArrived();
  }
  int starts = 0;

 private:
  QSize size_;
  bool present_, immediate_;
  QImage frame_;
};

// Every connection of the test makes a SyntheticFrames; `last` is the newest.
struct SyntheticCamera {
  explicit SyntheticCamera(QSize size = {640, 480}, bool present = true, bool immediate = true) {
    setFrameSourceFactory([this, size, present, immediate]() -> std::unique_ptr<FrameSource> {
      auto source = std::make_unique<SyntheticFrames>(size, present, immediate);
      last = source.get();
      ++made;
      return source;
    });
  }
  ~SyntheticCamera() { setFrameSourceFactory({}); }
  SyntheticCamera(const SyntheticCamera&) = delete;
  SyntheticCamera& operator=(const SyntheticCamera&) = delete;

  SyntheticFrames* last = nullptr;
  int made = 0;
};

}  // namespace vantrel::testing_support
