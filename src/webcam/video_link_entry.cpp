/*
 * Registers the webcam's catalogue entry directly through registerInstrument. It is a video-kind
 * entry on the Webcam tab, placed on the Webcam Video port, whose window class is TVideoWindow and
 * whose window has no grid header. It also records why it has no simulation profile.
 */
#include "webcam/video_link_entry.h"

#include "devices/framework/instrument_entry.h"

namespace vantrel {

namespace {

// The video window has no grid to head.
WindowSetUp videoWindow() {
  WindowSetUp s;
  s.header = false;
  return s;
}

}  // namespace

void registerVideoLinkEntry() {
  registerInstrument({
      .name = "Tevra Video Link",
      .family = "webcam",
      .tab = "Webcam",
      .palettePosition = 1,
      .label = "Tevra Video Link",
      .hint = "Tevra Video Link",
      .windowClass = "TVideoWindow",
      .kind = CatalogueKind::Video,
      .placement = Placement::WebcamVideo,
      .setUp = videoWindow(),
      .noSimProfileBecause = "a camera, not a port: vantrel-cli still takes a simulated camera",
  });
}

}  // namespace vantrel
