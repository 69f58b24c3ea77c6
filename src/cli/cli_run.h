#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli run FILE.int FILE.tsu --out BASE [--coeffs FILE] [--duration SECONDS] [--time-scale X]
// Runs the calibration test of the set-up file over the interface's devices without windows and
// writes the same store-file, temperature-data and comparison files as the datalogger. One
// progress line per scan; exit 0 when the test completes. --time-scale runs the datalogger's clock
// X times faster, for simulated instruments that run as fast (vantrel-sim --time-scale X). Returns -1 when the arguments do not fit.
int runTest(const std::vector<std::string>& args);

}  // namespace vantrel::cli
