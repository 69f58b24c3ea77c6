#include "cli/cli_run.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "base/program_folder.h"
#include "base/text_tables.h"
#include "cli/headless_session.h"
#include "datalogger/reference_coeffs_file.h"
#include "datalogger/reference_correction.h"
#include "datalogger/test_setup_apply.h"
#include "datalogger/test_setup_file.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

namespace {

const char* statusName(std::int32_t status) {
  switch (status) {
    case kStatusUnstable: return "unstable";
    case kStatusPreStability: return "pre-stability";
    case kStatusPostStability: return "post-stability (stable)";
    default: return "no reading";
  }
}

// Point, set-point, reference mean, spread and offset errors, and the status of the scan.
void printProgress(const Datalogger& logger) {
  std::cout << logger.lastScanText() << '\t' << logger.pointBanner();
  if (!logger.records().empty()) {
    const ChannelRecord& first = logger.records().front();
    std::cout << "\tsetpoint " << first.setpoints[0] << "\treference mean " << first.referenceMeans[0]
              << "\tspread error " << logger.spreadErrorText() << "\toffset error " << logger.offsetErrorText() << '\t'
              << statusName(first.readingStatus[0]);
  }
  std::cout << std::endl;
}

bool parseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(out) && out > 0;
}

}  // namespace

int runTest(const std::vector<std::string>& args) {
  if (args.size() < 2) return -1;
  const std::string interfacePath = args[0], setupPath = args[1];
  std::string base, coeffsPath = readPath(kReferenceCoeffsFileName);
  double durationSeconds = 0, timeScale = 1;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (i + 1 >= args.size()) return -1;
    const std::string& a = args[i];
    if (a == "--out") base = args[i + 1];
    else if (a == "--coeffs") coeffsPath = args[i + 1];
    else if (a == "--time-scale" && parseSeconds(args[i + 1], timeScale) && timeScale >= 1) {
    } else if (!(a == "--duration" && parseSeconds(args[i + 1], durationSeconds))) return -1;
    ++i;
  }
  if (base.empty()) return -1;

  const TestSetupLoad setup = LoadTestSetup(setupPath);
  if (!setup.loaded) {
    std::cerr << "vantrel-cli: " << setupPath << ": " << setup.message << '\n';
    return 1;
  }
  const ReferenceCoeffsLoad coeffs = LoadReferenceCoeffs(coeffsPath);
  for (const std::string& message : coeffs.messages) std::cerr << "vantrel-cli: " << coeffsPath << ": " << message << '\n';
  const ReferenceStandard standard = coeffs.standard;

  int argc = 1;
  char arg0[] = "vantrel-cli";
  char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  quitOnInterrupt();

  HeadlessSession session(base, timeScale);
  // A run is a test: falling back to logging only would end "successfully" without a result.
  session.answer = [](const std::string& question) { return question != Message(24); };
  if (!session.open(interfacePath, std::cerr)) return 1;
  Datalogger& logger = session.datalogger();
  logger.setReferenceCorrection([standard](double raw) { return ApplyReferenceCorrection(raw, standard); },
                                ReferenceCorrectionSetsCelsius(standard) ? kIts90Units : "");
  logger.setReferenceDetails(ReferenceDetails{standard.serialNumber, standard.recordCoeffTexts});

  session.refresh();
  ApplyTestSetup(logger, setup.loaded->setup);
  const TestSetup& wanted = setup.loaded->setup;
  if (logger.ReferenceRow() == 0 || (logger.SetpointRow() == 0 && !wanted.setTemperatureManually)) {
    std::cerr << "vantrel-cli: " << setupPath << " chooses set-point row " << wanted.setpointRow << " and reference row "
              << wanted.referenceRow << ", but with this interface ";
    if (logger.ReferenceRow() == 0) std::cerr << "row " << wanted.referenceRow << " is not a reference channel";
    else std::cerr << "row " << wanted.setpointRow << " is not a set-point channel";
    std::cerr << " (vantrel-cli interface " << interfacePath << " lists the devices)\n";
    return 1;
  }

  session.onScan = [&] { printProgress(logger); };
  // At the end the source may be parked: the hand-over happens at the next rebuilds, so wait
  // (at most 10 s) until the set-point row shows the set-point in force before leaving.
  QTimer parking;
  int parkingChecks = 0;
  QObject::connect(&parking, &QTimer::timeout, &app, [&] {
    const int row = logger.SetpointRow();
    const auto& table = logger.channelTable();
    const auto shown = row > 0 && row < static_cast<int>(table.size()) ? parseUserFloat(table[row][1]) : std::nullopt;
    const bool parked = !logger.SetpointInForce() || (shown && std::abs(*shown - logger.CurrentSetpoint()) < 0.005);
    if (parked || ++parkingChecks > 50) {
      if (!parked) std::cerr << "vantrel-cli: the source did not show the parking set-point\n";
      app.exit(0);
    }
  });
  session.onComplete = [&] {
    std::cout << Caption(11) << std::endl;
    if (!wanted.parkWhenFinished) {
      app.exit(0);
      return;
    }
    session.refresh();
    parking.start(200);
  };
  QTimer::singleShot(1500, &app, [&] {
    if (!session.startLogging()) {
      std::cerr << "vantrel-cli: the test did not start\n";
      app.exit(1);
    }
  });
  if (durationSeconds > 0)
    QTimer::singleShot(static_cast<int>(1500 + durationSeconds * 1000), &app, [&] {
      std::cerr << "vantrel-cli: the test was not complete after " << durationSeconds << " s; stopped ("
                << logger.pointBanner() << ")\n";
      session.stopLogging();
      app.exit(3);
    });
  const int code = app.exec();
  session.stopLogging();
  return code;
}

}  // namespace vantrel::cli
