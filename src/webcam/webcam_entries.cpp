/*
 * Returns the webcam's catalogue entry as a one-item list through familyEntries under the family
 * "webcam". It is a video-kind entry on the Webcam tab whose window class is kVideoWindowClass,
 * placed on the Webcam Video port, with no grid header.
 */
#include "webcam/webcam_entries.h"

namespace vantrel {

namespace {

// The video window has no grid to head.
WindowSetUp videoWindow() {
  WindowSetUp s;
  s.header = false;
  return s;
}

}  // namespace

std::vector<InstrumentEntry> webcamEntries() {
  return familyEntries("webcam", {{
      .name = "Tevra Video Link",
      .tab = "Webcam",
      .palettePosition = 1,
      .label = "Tevra Video Link",
      .hint = "Tevra Video Link",
      .windowClass = kVideoWindowClass,
      .kind = CatalogueKind::Video,
      .placement = Placement::WebcamVideo,
      .setUp = videoWindow(),
      .noSimProfileBecause = "a camera, not a port: vantrel-cli still takes a simulated camera",
  }});
}

}  // namespace vantrel
