// vantrel-cli: the program's instrument engines and files from the command line.
//
//   vantrel-cli ports
//   vantrel-cli read DEVICE PORT [--count N] [--timeout S] [--setting NAME=VALUE]...
//   vantrel-cli devices
//   vantrel-cli interface FILE.int
//   vantrel-cli make-interface FILE.int PORT=DEVICE...
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_make_interface.h"
#include "cli/cli_read.h"
#include "interface/cli_commands.h"

namespace {

int usage() {
  std::cerr << "usage: vantrel-cli ports\n"
               "       vantrel-cli read DEVICE PORT [--count N] [--timeout S] [--setting NAME=VALUE]...\n"
               "       vantrel-cli devices\n"
               "       vantrel-cli interface FILE.int\n"
               "       vantrel-cli make-interface FILE.int PORT=DEVICE...\n";
  return 2;
}

bool toNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "ports") return vantrel::cli::runPorts();
  if (command == "devices") return vantrel::cliDevices(std::cout);
  if (command == "interface") return argc == 3 ? vantrel::cliInterface(argv[2], std::cout, std::cerr) : usage();
  if (command == "make-interface") {
    if (argc < 3) return usage();
    return vantrel::cli::runMakeInterface(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  }
  if (command == "read") {
    if (argc < 4) return usage();
    vantrel::cli::ReadOptions o;
    o.device = argv[2];
    o.port = argv[3];
    for (int i = 4; i < argc; ++i) {
      const std::string a = argv[i];
      double v = 0;
      if (a == "--count" && i + 1 < argc && toNumber(argv[i + 1], v)) {
        o.count = static_cast<int>(v);
        ++i;
      } else if (a == "--timeout" && i + 1 < argc && toNumber(argv[i + 1], v)) {
        o.timeoutSeconds = v;
        ++i;
      } else if (a == "--setting" && i + 1 < argc) {
        const std::string kv = argv[++i];
        const auto eq = kv.find('=');
        if (eq == std::string::npos) return usage();
        o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
      } else {
        return usage();
      }
    }
    return vantrel::cli::runRead(o);
  }
  return usage();
}
