#pragma once
#include <string>
#include <vector>

namespace vantrel::cli {

struct ReadOptions {
  std::string device;   // catalogue name
  std::string port;
  int count = 10;
  double timeoutSeconds = 15;
  std::vector<std::pair<std::string, std::string>> settings;
};

// Reads DEVICE on PORT with the device window's own poll engine and prints one line per
// published row: name TAB value TAB units.
int runRead(const ReadOptions& options);
int runPorts();

}  // namespace vantrel::cli
