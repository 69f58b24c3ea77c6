#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli still BASE [--reference TEXT] [--camera NAME|simulated]: takes one stamped webcam
// still through the webcam window's own code, writes BASE + "yyyy_mmmm_dd_hh_nn_ss.jpg" and
// prints that file name. Exit 1 with one line when there is no camera, no picture comes, or the
// file cannot be written; -1 when the arguments do not fit.
int runStill(const std::vector<std::string>& args);

}  // namespace vantrel::cli
