#pragma once
// The webcam's catalogue entry: "Tevra Video Link" on the "Webcam Video" port.
namespace vantrel {

void registerVideoLinkEntry();

}  // namespace vantrel
