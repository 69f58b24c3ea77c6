#include "cli/cli_log.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "base/utf8_text.h"
#include "devices/framework/channel_row.h"
#include "cli/cli_arguments.h"
#include "cli/headless_session.h"
#include "cli/output_base.h"
#include "datalogger/datalogger.h"

namespace vantrel::cli {

namespace {

// One line per scan: the log time, then label = value units for every row. The store-file keeps
// the Latin-1 bytes; the terminal, a pipe or a CSV gets UTF-8.
void printScan(const Datalogger& logger) {
  const auto& table = logger.lastScanTable();
  std::string line = logger.lastScanText();
  for (std::size_t row = 1; row < table.size(); ++row)
    line += '\t' + table[row][0] + " = " + table[row][1] + ' ' + table[row][2];
  std::cout << latin1ToUtf8(line) << std::endl;
}

}  // namespace

int loggingIntervalItem(double seconds) {
  if (seconds == 0) return 0;
  for (int item = 1; item < kLoggingIntervalCount; ++item)
    if (std::abs(static_cast<double>(LoggingIntervalMs(item)) - seconds * 1000.0) < 0.5) return item;
  return -1;
}

int loggingIntervalArgument(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || !end || *end != '\0' || !std::isfinite(seconds) || seconds < 0)
    throw ArgumentError(option + " " + text + " is not a number of seconds");
  const int item = loggingIntervalItem(seconds);
  if (item < 0)
    throw ArgumentError("the datalogger logs at 0 (Immediate), 15, 30, 60 seconds or 5 to 60 minutes in steps of 5 "
                        "(300 ... 3600 seconds), not every " + text + " s");
  return item;
}

int runLog(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  const std::string interfacePath = args[0];
  const auto options = CommandOptions::parse(args, 1, {{"--interval"}, {"--duration"}, {"--out"}});
  if (!options) return -1;
  const std::string base = options->value("--out").value_or("");
  const auto interval = options->value("--interval");
  if (base.empty() || !interval) return -1;
  const int item = loggingIntervalArgument("--interval", *interval);
  const double durationSeconds = options->has("--duration") ? secondsArgument("--duration", *options->value("--duration")) : 0;
  if (const auto clash = outputOverInput(base, {{interfacePath, "the interface file"}})) {
    std::cerr << "vantrel-cli: " << *clash << '\n';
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
  // Logging starts once the devices have given their first readings, or their wait is over; a
  // device that has not answered by then is logged all the same, its columns marked invalid.
  session.whenDevicesAnswer([&] {
    if (!session.startLogging()) {
      std::cerr << "vantrel-cli: logging did not start\n";
      app.exit(1);
    } else if (durationSeconds > 0) {
      duration.start(static_cast<int>(durationSeconds * 1000));
    }
  });
  int code = app.exec();
  session.stopLogging();
  for (const std::string& name : session.unansweredDevices())
    std::cerr << "vantrel-cli: " << latin1ToUtf8(name) << " never answered; its columns hold only " << kInvalidReading
              << '\n';
  // Ctrl-C is how a log without --duration ends: once logging has started, the work asked for
  // is done.
  if (code == 130 && session.datalogger().scansTaken() > 0) code = 0;
  // A log of invalid marks alone is no log.
  if (code == 0 && !session.anyDeviceAnswered()) {
    std::cerr << "vantrel-cli: no device of " << interfacePath << " answered; nothing but invalid readings logged\n";
    code = 1;
  }
  return session.exitCode(code, std::cerr);
}

}  // namespace vantrel::cli
