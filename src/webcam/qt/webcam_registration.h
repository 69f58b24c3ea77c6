#pragma once
// Makes "Tevra Video Link" on "Webcam Video" create a TVideoWindow.
namespace vantrel {

void registerWebcamWindow();

}  // namespace vantrel
