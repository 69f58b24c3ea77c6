#pragma once
// Registers "Tevra Video Link" and makes it create a TVideoWindow on "Webcam Video".
namespace vantrel {

void registerWebcamWindow();

}  // namespace vantrel
