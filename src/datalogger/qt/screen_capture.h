#pragma once
// Takes the screen capture at the end of a test point: hourglass cursor, main window hidden,
// a pause so the desktop repaints, the whole screen grabbed, the caption drawn across the top
// left in bold 12-point white on red, saved as JPEG. The cursor and the main window come back
// also when the capture fails.
#include <QImage>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "datalogger/jpeg_capture.h"

class QWidget;

namespace vantrel {

struct ScreenCaptureOptions {
  int pauseMs = 750;
  // Grabs the screen; empty: the primary screen.
  std::function<QImage()> grab;
};

// Draws `caption` at (4, 1) of `image` in bold 12-point white on red.
void drawCaptureCaption(QImage& image, const std::string& caption);

// The pixels of an RGB888 image as the JPEG writer takes them: rows without padding (QImage pads
// each row to 4 bytes).
std::vector<std::uint8_t> packedRgbPixels(const QImage& rgb888);

// Returns an empty string on success, otherwise a message naming the file. `mainWindow` may be
// null.
std::string takeScreenCapture(QWidget* mainWindow, const CapturePlan& plan,
                              const ScreenCaptureOptions& options = {});

}  // namespace vantrel
