#pragma once
// The name and the stamp of a webcam still.
#include <string>

namespace vantrel {

struct StillPlan {
  std::string fileName;  // base + "yyyy_mmmm_dd_hh_nn_ss" + ".jpg", no separator after the base
  std::string caption;   // "   dd/mmmm/yyyy hh:nn:ss  Reference: " + reference text
};

// Without a store-file base the still is named after the program folder + "TEST" and its stamp
// says "None" for the reference.
StillPlan planWebcamStill(const std::string& storeFileBase, const std::string& programFolder, double timeStamp,
                          const std::string& referenceText);

// The message shown when a still could not be made or saved.
std::string stillFailureText(const std::string& fileName);

}  // namespace vantrel
