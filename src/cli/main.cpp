// vantrel-cli: the program's instrument engines and files from the command line. Each command
// lives in its own file; this table names them and their usage lines.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_log.h"
#include "cli/cli_correct.h"
#include "cli/cli_ctd.h"
#include "cli/cli_make_interface.h"
#include "cli/cli_make_setup.h"
#include "cli/cli_run.h"
#include "cli/cli_read.h"
#include "cli/cli_setpoint.h"
#include "interface/cli_commands.h"

namespace {

using Args = std::vector<std::string>;  // the words after the command name

struct Command {
  const char* name;
  const char* usage;  // the arguments, as shown in the usage text
  int (*run)(const Args& args);
};

int runPorts(const Args& args) { return args.empty() ? vantrel::cli::runPorts() : -1; }
int runDevices(const Args& args) { return args.empty() ? vantrel::cliDevices(std::cout) : -1; }
int runInterface(const Args& args) {
  return args.size() == 1 ? vantrel::cliInterface(args[0], std::cout, std::cerr) : -1;
}
int runCorrect(const Args& args) {
  if (args.size() < 2) return -1;
  return vantrel::cli::runCorrect(args[0], Args(args.begin() + 1, args.end()), std::cout, std::cerr);
}
int runMakeInterface(const Args& args) {
  if (args.empty()) return -1;
  return vantrel::cli::runMakeInterface(args[0], Args(args.begin() + 1, args.end()));
}

bool positiveNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty() && out > 0;
}

int runRead(const Args& args) {
  if (args.size() < 2) return -1;
  vantrel::cli::ReadOptions o;
  o.device = args[0];
  o.port = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    double v = 0;
    if (a == "--count" && i + 1 < args.size() && positiveNumber(args[i + 1], v)) {
      o.count = static_cast<int>(v);
      ++i;
    } else if (a == "--timeout" && i + 1 < args.size() && positiveNumber(args[i + 1], v)) {
      o.timeoutSeconds = v;
      ++i;
    } else if (a == "--setting" && i + 1 < args.size()) {
      const std::string& kv = args[++i];
      const auto eq = kv.find('=');
      if (eq == std::string::npos) return -1;
      o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else {
      return -1;
    }
  }
  return vantrel::cli::runRead(o);
}

// A command returns its exit code, or -1 when its arguments do not fit its usage line.
const Command kCommands[] = {
    {"ports", "", runPorts},
    {"read", "DEVICE PORT [--count N] [--timeout S] [--setting NAME=VALUE]...", runRead},
    {"devices", "", runDevices},
    {"interface", "FILE.int", runInterface},
    {"make-interface", "FILE.int PORT=DEVICE...", runMakeInterface},
    {"setpoint", "DEVICE PORT VALUE [--timeout S]", vantrel::cli::runSetpoint},
    {"correct", "COEFFS_FILE VALUE...", runCorrect},
    {"ctd", "FILE.ctd [--csv | --plot OUT.png --point N]", vantrel::cli::runCtdCommand},
    {"log", "FILE.int --interval SECONDS --out BASE [--duration SECONDS]", vantrel::cli::runLog},
    {"make-setup",
     "FILE.tsu --setpoints T1,T2,... --setpoint-row N --reference-row N [--stability N] [--readings N] "
     "[--interval SECONDS] [--spread X] [--offset X] [--park T]",
     vantrel::cli::runMakeSetup},
    {"run", "FILE.int FILE.tsu --out BASE [--coeffs FILE] [--duration SECONDS] [--time-scale X]", vantrel::cli::runTest},
};

int usage() {
  const char* lead = "usage: ";
  for (const Command& c : kCommands) {
    std::cerr << lead << "vantrel-cli " << c.name << (*c.usage ? " " : "") << c.usage << '\n';
    lead = "       ";
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string name = argv[1];
  const Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    const int code = c.run(args);
    return code < 0 ? usage() : code;
  }
  return usage();
}
