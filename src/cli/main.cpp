// vantrel-cli: the program's instrument engines and files from the command line. Each command
// lives in its own file; this table names them and their usage lines.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_certificate.h"
#include "cli/cli_dcc.h"
#include "cli/cli_link.h"
#include "cli/cli_log.h"
#include "cli/cli_correct.h"
#include "cli/cli_ctd.h"
#include "cli/device_lookup.h"
#include "cli/cli_fit.h"
#include "cli/cli_make_interface.h"
#include "cli/cli_make_setup.h"
#include "cli/cli_run.h"
#include "cli/cli_read.h"
#include "cli/cli_record.h"
#include "cli/cli_history.h"
#include "cli/cli_standards.h"
#include "cli/cli_setpoint.h"
#include "cli/cli_still.h"
#include "interface/cli_commands.h"

namespace {

using Args = std::vector<std::string>;  // the words after the command name

// One row of kCommands. run returns an exit code, or -1 when the words do not fit the usage line,
// and main turns -1 into that usage line and exit 2.
struct Command {
  const char* name;
  const char* usage;    // the arguments, as shown in the usage text
  const char* summary;  // one line for --help
  int (*run)(const Args& args);
};

// ports takes no words; anything after it is a usage error.
int runPorts(const Args& args) { return args.empty() ? vantrel::cli::runPorts() : -1; }
int runDevices(const Args& args) {
  if (args.empty()) return vantrel::cliDevices(std::cout, std::cerr);
  // Only the exact form "--family NAME" is accepted, and any other words give -1.
  if (args.size() == 2 && args[0] == "--family") return vantrel::cliDevices(std::cout, std::cerr, args[1]);
  return -1;
}
int runInterface(const Args& args) {
  // Exactly one file is accepted; more or fewer is a usage error.
  return args.size() == 1 ? vantrel::cliInterface(args[0], std::cout, std::cerr) : -1;
}
int runCorrect(const Args& args) {
  // The coefficients file and at least one value are needed; the values are passed on as they are
  // given.
  if (args.size() < 2) return -1;
  return vantrel::cli::runCorrect(args[0], Args(args.begin() + 1, args.end()), std::cout, std::cerr);
}
int runMakeInterface(const Args& args) {
  // No words at all gives the bare usage line, while a file with no PORT=DEVICE gets a reason
  // through ArgumentError, which main prints before the usage line.
  if (args.empty()) return -1;
  // A file without a device cannot be loaded: it would be written only to be refused later.
  if (args.size() == 1) throw vantrel::cli::ArgumentError("make-interface needs at least one PORT=DEVICE");
  return vantrel::cli::runMakeInterface(args[0], Args(args.begin() + 1, args.end()));
}

// Far more readings than any run asks for, and still a count the loop can hold.
constexpr int kMaxReadCount = 1000000;

int runRead(const Args& args) {
  if (args.size() < 2) return -1;
  using Options = vantrel::cli::CommandOptions;
  // Options start after the two positional words; --setting may repeat, and the others take one
  // value each. When parsing fails, the result is a usage error.
  const auto options = Options::parse(args, 2, {{"--count"}, {"--timeout"}, {"--setting", Options::Kind::List}});
  if (!options) return -1;
  vantrel::cli::ReadOptions o;
  o.device = args[0];
  o.port = args[1];
  if (const auto count = options->value("--count"))
    o.count = vantrel::cli::wholeNumberArgument("--count", *count, 1, kMaxReadCount);
  if (const auto timeout = options->value("--timeout")) o.timeoutSeconds = vantrel::cli::secondsArgument("--timeout", *timeout);
  for (const std::string& setting : options->values("--setting")) {
    const auto eq = setting.find('=');
    // A setting without '=' is a usage error. The value is everything after the first '=', so
    // "a=b=c" sets a to "b=c", and "x=" sets x to an empty value.
    if (eq == std::string::npos) return -1;
    o.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
  }
  return vantrel::cli::runRead(o);
}

// A command returns its exit code, or -1 when its arguments do not fit its usage line.
const Command kCommands[] = {
    {"ports", "", "lists the serial ports the program offers", runPorts},
    {"read", "DEVICE PORT [--count N] [--timeout S] [--setting NAME=VALUE]...",
     "reads an instrument until N valid readings (default 10) arrived; exit 3 when they did not within S seconds",
     runRead},
    {"devices", "[--family NAME]", "lists the instruments the program knows (or one family's), by catalogue name",
     runDevices},
    {"interface", "FILE.int", "lists the devices of an interface file", runInterface},
    {"make-interface", "FILE.int PORT=DEVICE...", "writes an interface file placing each DEVICE on its PORT",
     runMakeInterface},
    {"setpoint", "DEVICE PORT VALUE [--timeout S]", "sends a set-point to a source and waits until it shows it",
     vantrel::cli::runSetpoint},
    {"correct", "COEFFS_FILE VALUE...", "prints the corrected reference value of each raw VALUE", runCorrect},
    {"ctd", "FILE.ctd [--csv | --plot OUT.png --point N]",
     "lists a temperature-data file, as CSV, or plots test point N as a PNG", vantrel::cli::runCtdCommand},
    {"fit",
     "FILE.ctd --model poly|its90|cvd|thermocouple [--degree D] [--subrange S] [--rwtp R] "
     "[--type B|E|J|K|N|R|S|T] [--out FILE]",
     "fits the unit's coefficients to the test points of a temperature-data file; --out writes them as "
     "\"ReferenceCoeffs.txt\"",
     vantrel::cli::runFitCommand},
    {"certificate",
     "FILE.ctd... [--budget FILE] [--fit MODEL [--degree D] [--subrange S] [--rwtp R] [--type T]]... "
     "[--reading-unit C|ohm|mV] [--lab FILE] [--customer NAME --customer-address TEXT [--customer-email E]] "
     "[--number TEXT | --record WHERE] [--received YYYY-MM-DD] [--maker TEXT] [--signer NAME] [--role TEXT] [--draft] "
     "[--limit X | --class NAME] [--rule simple|guarded] (--pdf OUT.pdf [--csv OUT.csv] [--dcc OUT.xml] | --out-dir DIR)",
     "writes the calibration certificate of a temperature-data file as PDF, and its table as CSV",
     vantrel::cli::runCertificateCommand},
    {"dcc", "FILE.xml",
     "checks a Digital Calibration Certificate against its schemas and prints its results table",
     vantrel::cli::runDccCommand},
    {"log", "FILE.int --interval SECONDS --out BASE [--duration SECONDS]",
     "logs every device of the interface to BASE.txt, one line per scan, until the duration or Ctrl-C",
     vantrel::cli::runLog},
    {"make-setup",
     "FILE.tsu --setpoints T1,T2,... --setpoint-row N --reference-row N [--stability N] [--readings N] "
     "[--interval SECONDS] [--spread X] [--offset X] [--park T]",
     "writes a test set-up file", vantrel::cli::runMakeSetup},
    {"run",
     "FILE.int FILE.tsu --out BASE [--coeffs FILE] [--budget FILE] [--duration SECONDS] [--time-scale X] "
     "[--unit ROW=SERIAL]... [--record WHERE]",
     "runs the calibration test of the set-up file, logging its events to BASE-events.txt (alarms also run the "
     "program folder's alarm-command.txt), printing each unit's summary (error, U with --budget, result) at the "
     "end and recording the test in the lab's record; exit 0 only when it completed and every file was written",
     vantrel::cli::runTest},
    {"still", "BASE [--reference TEXT] [--camera NAME|simulated]",
     "takes one stamped webcam still and prints its file name, BASE followed by the time stamp and \".jpg\"",
     vantrel::cli::runStill},
    {"link",
     "serve FILE.int --device N [--duration SECONDS] [--link-name NAME] | "
     "receive --address A [--count K] [--timeout SECONDS] [--link-name NAME]",
     "serves device N's rows to other copies, or prints the rows received at address A (1 to 10)",
     vantrel::cli::runLink},
    {"record", "add FILE.ctd... [--record WHERE] | list [--unit SERIAL] [--record WHERE] | sync [--record WHERE]",
     "records temperature-data files in the lab's record, lists its calibrations, or records what finished tests "
     "could not",
     vantrel::cli::runRecordCommand},
    {"history", "SERIAL [--model M] [--csv FILE] [--plot FILE.png] [--record WHERE]",
     "prints every calibration point of a unit in date order and the drift at each set-point",
     vantrel::cli::runHistoryCommand},
    {"standards",
     "[--record WHERE] | add SERIAL --model M --certificate NUMBER --issued YYYY-MM-DD --due YYYY-MM-DD [--lab NAME] "
     "[--uncertainty TEXT] [--coeffs FILE] [--record WHERE]",
     "lists the reference standards and whether they are due, or records a standard's certificate",
     vantrel::cli::runStandardsCommand},
};

std::string usageLine(const Command& c) {
  // A command with an empty usage, such as ports, gets no trailing space, because the separator is
  // added only when usage has text.
  return std::string("vantrel-cli ") + c.name + (*c.usage ? " " : "") + c.usage;
}

void printUsage(std::ostream& out) {
  // The first line carries "usage: " and later lines carry seven spaces of the same width, so the
  // command forms line up.
  const char* lead = "usage: ";
  for (const Command& c : kCommands) {
    out << lead << usageLine(c) << '\n';
    lead = "       ";
  }
  out << "       vantrel-cli --help | --version | COMMAND --help\n";
}

int usage() {
  printUsage(std::cerr);
  // Exit 2 is the code for wrong arguments that help() lists.
  return 2;
}

// A wrong argument: the reason (when there is one) and the usage line of the command.
int commandUsage(const Command& c, const std::string& reason) {
  // A reason is empty when a run returned -1; then only the usage line is printed.
  if (!reason.empty()) std::cerr << "vantrel-cli: " << reason << '\n';
  std::cerr << "usage: " << usageLine(c) << '\n';
  return 2;
}

// Help goes to stdout with exit 0, unlike usage errors, which go to stderr with exit 2.
int help() {
  std::cout << "vantrel-cli: the instrument engines and files of Brenlow Vantrel without windows\n\n";
  printUsage(std::cout);
  std::cout << '\n';
  for (const Command& c : kCommands) std::cout << "  " << c.name << ": " << c.summary << '\n';
  std::cout << "\nExit codes: 0 the work was done, 1 it failed (a file, a port, a device), 2 wrong arguments or input,\n"
               "3 time-out or stopped early, 4 set-point refused, 130 interrupted.\n";
  return 0;
}

bool isHelp(const std::string& a) { return a == "--help" || a == "-h"; }

}  // namespace

int main(int argc, char** argv) {
  // No command name at all is a usage error with exit 2.
  if (argc < 2) return usage();
  const std::string name = argv[1];
  const Args args(argv + 2, argv + argc);
  // The global --help and --version return before useCatalogue() is called.
  if (isHelp(name)) return help();
  if (name == "--version") {
    std::cout << "vantrel-cli " << VANTREL_VERSION << '\n';
    return 0;
  }
  // Every command may name an instrument or list the catalogue.
  vantrel::cli::useCatalogue();
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    // --help or -h anywhere among a command's words prints that command's usage instead of running
    // it, even where the word could be an option's value.
    if (std::any_of(args.begin(), args.end(), isHelp)) {
      std::cout << "usage: " << usageLine(c) << '\n' << c.summary << '\n';
      return 0;
    }
    try {
      const int code = c.run(args);
      // Negative results become the command's usage line with exit 2, and an ArgumentError thrown
      // by the command or its argument helpers gives the same, with its reason printed first;
      // other exceptions are not caught here.
      return code < 0 ? commandUsage(c, {}) : code;
    } catch (const vantrel::cli::ArgumentError& e) {
      return commandUsage(c, e.what());
    }
  }
  // A name that matches no row falls through to the full usage list with exit 2.
  std::cerr << "vantrel-cli: unknown command \"" << name << "\"\n";
  return usage();
}
