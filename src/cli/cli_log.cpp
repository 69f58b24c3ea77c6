#include "cli/cli_log.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "cli/cli_arguments.h"
#include "cli/headless_session.h"
#include "cli/output_base.h"
#include "datalogger/datalogger.h"

namespace vantrel::cli {

namespace {

bool parseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0;
}

// One line per scan: the log time, then label = value units for every row.
void printScan(const Datalogger& logger) {
  const auto& table = logger.lastScanTable();
  std::cout << logger.lastScanText();
  for (std::size_t row = 1; row < table.size(); ++row)
    std::cout << '\t' << table[row][0] << " = " << table[row][1] << ' ' << table[row][2];
  std::cout << std::endl;
}

}  // namespace

int loggingIntervalItem(double seconds) {
  if (seconds == 0) return 0;
  for (int item = 1; item < kLoggingIntervalCount; ++item)
    if (std::abs(static_cast<double>(LoggingIntervalMs(item)) - seconds * 1000.0) < 0.5) return item;
  return -1;
}

int runLog(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  const std::string interfacePath = args[0];
  std::string base;
  double intervalSeconds = -1, durationSeconds = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return -1;
    const std::string& value = args[++i];
    if (a == "--interval") {
      if (!parseSeconds(value, intervalSeconds)) throw ArgumentError("--interval " + value + " is not a number of seconds");
    } else if (a == "--duration") {
      durationSeconds = secondsArgument(a, value);
    } else if (a == "--out") {
      base = value;
    } else {
      return -1;
    }
  }
  if (base.empty() || intervalSeconds < 0) return -1;
  const int item = loggingIntervalItem(intervalSeconds);
  if (item < 0) {
    std::cerr << "vantrel-cli: the datalogger logs at 0 (Immediate), 15, 30, 60 seconds or 5 to 60 minutes in steps of "
                 "5 (300 ... 3600 seconds), not every "
              << intervalSeconds << " s\n";
    return 2;
  }
  if (const auto problem = prepareOutputBase(base)) {
    std::cerr << "vantrel-cli: cannot write " << *problem << '\n';
    return 1;
  }

  int argc = 1;
  char arg0[] = "vantrel-cli";
  char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  quitOnInterrupt();

  HeadlessSession session(base);
  if (!session.open(interfacePath, std::cerr)) return 1;
  TestSettings settings = session.datalogger().settings();
  settings.loggingInterval = item;
  session.datalogger().setSettings(settings);
  session.onScan = [&] { printScan(session.datalogger()); };

  // The table is taken at Start: the devices give their first readings before.
  QTimer duration;
  duration.setSingleShot(true);
  QObject::connect(&duration, &QTimer::timeout, &app, [&] { app.exit(0); });
  session.whenDevicesAnswer([&](bool anyAnswered) {
    if (!anyAnswered) {
      std::cerr << "vantrel-cli: no device of " << interfacePath << " answered; nothing logged\n";
      app.exit(1);
    } else if (!session.startLogging()) {
      std::cerr << "vantrel-cli: logging did not start\n";
      app.exit(1);
    } else if (durationSeconds > 0) {
      duration.start(static_cast<int>(durationSeconds * 1000));
    }
  });
  int code = app.exec();
  session.stopLogging();
  // Ctrl-C is how a log without --duration ends: once logging has started, the work asked for
  // is done.
  if (code == 130 && session.datalogger().scansTaken() > 0) code = 0;
  return session.exitCode(code, std::cerr);
}

}  // namespace vantrel::cli
