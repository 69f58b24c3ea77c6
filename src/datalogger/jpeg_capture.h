#pragma once
// The screen capture taken at the end of a test point: its file name, its caption and the JPEG
// writer (libjpeg) that saves the pixels.
#include <cstdint>
#include <string>

namespace vantrel {

// `pixels` holds `height` rows of `width` RGB triplets, top row first, no row padding.
// Returns an empty string on success, otherwise a message naming the file.
std::string writeJpegFile(const std::string& fileName, const std::uint8_t* pixels, int width,
                          int height, int quality = 90);

// The JPEG image of `pixels` (as above) in `bytes`, for writers that save it their own way (the
// webcam writes its stills through a temporary file and a rename). Returns an empty string on
// success, otherwise the encoder's reason.
std::string encodeJpeg(const std::uint8_t* pixels, int width, int height, int quality, std::string& bytes);

// formatDateTime with "mmmm" as the full English month name; "/" and ":" become the user's
// date and time separators.
std::string formatCaptureTime(const std::string& pattern, double dateTime);

struct CapturePlan {
  std::string fileName;  // the ".jpg" to write
  std::string caption;   // drawn at the top left of the image
};

// base + " Screen Capture " + "yyyy mmmm dd hh nn ss" + ".jpg" and
// "   " + "dd/mmmm/yyyy hh:nn:ss" + "  Reference: " + reference text. Without a store-file base
// the program folder + "TEST" is used and the reference text is "None".
CapturePlan planScreenCapture(const std::string& storeFileBase, const std::string& programFolder,
                              double timeStamp, const std::string& referenceText);

}  // namespace vantrel
