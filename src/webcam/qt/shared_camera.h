#pragma once
// The one camera connection of the program. A camera can be opened once, so every webcam window
// takes its stills from the same source; the window whose still connected it owns it, and only
// the owner's closing releases it (the next still in any window connects again).
#include <functional>
#include <memory>

#include "webcam/qt/frame_source.h"

namespace vantrel {

// Makes the source a connection uses. Default: the setting "webcam.txt" (camera_setting.h).
using FrameSourceFactory = std::function<std::unique_ptr<FrameSource>()>;
void setFrameSourceFactory(FrameSourceFactory factory);  // empty: the default again
std::unique_ptr<FrameSource> createConfiguredFrameSource();

class SharedCamera {
 public:
  static SharedCamera& instance();

  // The connected source, or nullptr while there is none.
  FrameSource* source() const { return source_.get(); }
  const void* owner() const { return owner_; }
  // Connects a new source for `owner` unless one is connected. Returns the source, or nullptr
  // when no camera could be connected (nothing is then held).
  FrameSource* connect(const void* owner);
  // Releases the connection when `owner` holds it; any other caller changes nothing.
  void release(const void* owner);

 private:
  std::unique_ptr<FrameSource> source_;
  const void* owner_ = nullptr;
};

}  // namespace vantrel
