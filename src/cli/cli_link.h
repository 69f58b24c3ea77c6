#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli link serve FILE.int --device N [--duration S] [--link-name NAME]
//   Runs the interface's devices without windows and serves the channel rows of its Nth device (as
//   "vantrel-cli interface" lists them) on the link
//   until the duration has passed or Ctrl-C; exit 0 once rows with a valid reading were served.
// vantrel-cli link receive --address A [--count K] [--timeout S] [--link-name NAME]
//   Prints every channel row of each text received at address A as name TAB value TAB units;
//   exit 0 after K texts (default 1), 3 when they did not arrive within S seconds (default 10).
// NAME gives a link of its own instead of the user's one (several links on one machine).
// Returns -1 when the arguments do not fit.
int runLink(const std::vector<std::string>& args);

}  // namespace vantrel::cli
