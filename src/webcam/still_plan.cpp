/*
 * Builds a still's file name and caption. The caption comes from the screen-capture plan; the name
 * is the store-file base, or without one the program folder plus TEST, followed by the formatted
 * time stamp and .jpg.
 */
#include "webcam/still_plan.h"

#include "datalogger/jpeg_capture.h"

namespace vantrel {

StillPlan planWebcamStill(const std::string& storeFileBase, const std::string& programFolder, double timeStamp,
                          const std::string& referenceText) {
  // The stamp is the screen capture's; only the file name differs.
  const CapturePlan screen = planScreenCapture(storeFileBase, programFolder, timeStamp, referenceText);
  const std::string base = storeFileBase.empty() ? programFolder + "TEST" : storeFileBase;
  return StillPlan{base + formatCaptureTime("yyyy_mmmm_dd_hh_nn_ss", timeStamp) + ".jpg", screen.caption};
}

std::string stillFailureText(const std::string& fileName) { return "Error creating " + fileName; }

}  // namespace vantrel
