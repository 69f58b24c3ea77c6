#pragma once
// Makes the webcam's catalogue entry create a TVideoWindow on "Webcam Video".
namespace vantrel {

void registerWebcamWindow();

}  // namespace vantrel
