#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli log FILE.int --interval SECONDS --out BASE [--duration SECONDS]
// Logs every device of the interface file to BASE.txt as the datalogger does, one line per scan,
// until --duration has passed or Ctrl-C. SECONDS is one of the datalogger's intervals: 0
// ("Immediate"), 15, 30, 60, 300, 600 ... 3600. Returns -1 when the arguments do not fit.
int runLog(const std::vector<std::string>& args);

// The interval item for `seconds`, or -1 when the datalogger has no such interval.
int loggingIntervalItem(double seconds);
// The interval item of `text`, a number of seconds given with `option`; ArgumentError when it is
// no number or no interval of the datalogger.
int loggingIntervalArgument(const std::string& option, const std::string& text);

}  // namespace vantrel::cli
