/*
 * Turns a camera frame into a saved still: converted to 24-bit RGB, captioned in place, packed,
 * encoded as JPEG at quality 75 and written atomically. A failing step stops there and puts its
 * error text in detail, leaving ok false and stamped null. Only full success sets ok and fills
 * stamped.
 */
#include "webcam/qt/still_writer.h"

#include <vector>

#include "base/file_io.h"
#include "datalogger/jpeg_capture.h"
#include "datalogger/qt/screen_capture.h"

namespace vantrel {
namespace {

// libjpeg's own default quality.
constexpr int kStillQuality = 75;

}  // namespace

StillResult writeStill(const QImage& frame, const StillPlan& plan) {
  StillResult result;
  result.fileName = plan.fileName;
  if (frame.isNull()) {
    result.detail = "no picture from the camera";
    return result;
  }
  // The whole frame is stamped and saved, whatever its size.
  QImage image = frame.convertToFormat(QImage::Format_RGB888);
  drawCaptureCaption(image, plan.caption);

  const std::vector<std::uint8_t> pixels = packedRgbPixels(image);
  std::string jpeg;
  if (std::string error = encodeJpeg(pixels.data(), image.width(), image.height(), kStillQuality, jpeg); !error.empty()) {
    result.detail = error;
    return result;
  }
  if (std::string error; !writeFileAtomically(plan.fileName, jpeg, &error)) {
    result.detail = error;
    return result;
  }
  result.ok = true;
  result.stamped = image;
  return result;
}

}  // namespace vantrel
