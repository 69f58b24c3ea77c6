#include "cli/cli_run.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "base/program_folder.h"
#include "base/text_tables.h"
#include "base/utf8_text.h"
#include "cli/cli_arguments.h"
#include "cli/coeffs_check.h"
#include "cli/headless_session.h"
#include "cli/output_base.h"
#include "cli/setpoint_check.h"
#include "calibration/run_summary.h"
#include "datalogger/reference_coeffs_file.h"
#include "datalogger/reference_correction.h"
#include "datalogger/test_setup_apply.h"
#include "datalogger/test_setup_file.h"
#include "devices/framework/value_text.h"
#include "link/service_mode_setting.h"
#include "record/finished_test_recording.h"
#include "record/pending_records.h"
#include "record/start_due_check.h"

namespace vantrel::cli {

namespace {

const char* statusName(std::int32_t status) {
  switch (status) {
    case kStatusUnstable: return "unstable";
    case kStatusPreStability: return "pre-stability";
    case kStatusPostStability: return "post-stability (stable)";
    case kStatusSkipped: return "skipped";
    default: return "no reading";
  }
}

// Point, set-point, reference mean, spread and offset errors, and the status of the scan.
void printProgress(const Datalogger& logger) {
  std::string line = logger.lastScanText() + '\t' + logger.pointBanner();
  if (!logger.records().empty()) {
    const ChannelRecord& first = logger.records().front();
    line += "\tsetpoint " + first.setpoints[0] + "\treference mean " + first.referenceMeans[0] + "\tspread error " +
            logger.spreadErrorText() + "\toffset error " + logger.offsetErrorText() + '\t' +
            statusName(first.readingStatus[0]);
  }
  std::cout << latin1ToUtf8(line) << std::endl;
}

// The chosen rows that left the channel table, on one line.
std::string lostRowsText(const Datalogger& logger) {
  std::string lost = logger.lostChoicesText();
  if (lost.empty()) return "its reference or set-point row left the channel table";
  for (std::size_t at; (at = lost.find("\r\n")) != std::string::npos;) lost.replace(at, 2, " ");
  return latin1ToUtf8(lost);
}

// The largest speed-up a simulated run is given.
constexpr double kMaxTimeScale = 10000;

double timeScaleArgument(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || !end || *end != '\0' || !(value >= 1 && value <= kMaxTimeScale))
    throw ArgumentError("--time-scale " + text + " is not a number from 1 to 10000");
  return value;
}

// The set-points and the parking temperature must reach the source as sent: a source refuses
// what it cannot take, so check before the first one is sent rather than at the third point.
bool setpointsFit(const TestSetup& setup, const std::string& setupPath, const HeadlessDevice* source) {
  const Instrument* instrument = source ? &source->driver->engine().instrument() : nullptr;
  std::vector<std::pair<std::string, std::size_t>> texts;
  for (int i = 0; i < setup.numberOfTestPoints && i < TestSetup::kSetpointEntries; ++i)
    texts.emplace_back(setup.setpoints[static_cast<std::size_t>(i)], TestSetup::kSetpointLength);
  if (setup.parkWhenFinished) texts.emplace_back(setup.parkingTemperature, TestSetup::kTextLength);
  for (const auto& [text, length] : texts) {
    auto problem = setpointProblem(text, length, instrument);
    if (!problem) problem = setpointDecimalsProblem(text);
    if (problem) {
      std::cerr << "vantrel-cli: " << setupPath << ": set-point " << *problem << '\n';
      return false;
    }
  }
  // A set-up written elsewhere may hold a tolerance no point can meet: the run would go on for
  // ever without a result.
  if (const auto problem = spreadToleranceProblem(setup.spreadTolerance)) {
    std::cerr << "vantrel-cli: " << setupPath << ": spread tolerance " << *problem << '\n';
    return false;
  }
  if (const auto problem = offsetLimitProblem(setup.offsetLimit)) {
    std::cerr << "vantrel-cli: " << setupPath << ": offset limit " << *problem << '\n';
    return false;
  }
  return true;
}

}  // namespace

int runTest(const std::vector<std::string>& args) {
  if (args.size() < 2) return -1;
  const std::string interfacePath = args[0], setupPath = args[1];
  const auto options =
      CommandOptions::parse(args, 2, {{"--out"}, {"--coeffs"}, {"--time-scale"}, {"--duration"}, {"--budget"},
                                      {"--record"}, {"--unit", CommandOptions::Kind::List}});
  if (!options) return -1;
  const std::string base = options->value("--out").value_or("");
  std::string coeffsPath = options->value("--coeffs").value_or("");
  const double timeScale = options->has("--time-scale") ? timeScaleArgument(*options->value("--time-scale")) : 1;
  const double durationSeconds = options->has("--duration") ? secondsArgument("--duration", *options->value("--duration")) : 0;
  if (base.empty()) return -1;
  // The budget of the end-of-run summary's U: refused before the run, not after a night of it.
  const std::string budgetPath = options->value("--budget").value_or("");
  std::optional<BudgetFile> budget;
  if (!budgetPath.empty()) {
    const BudgetSpecLoad load = LoadBudgetFile(budgetPath);
    if (!load.ok) {
      std::cerr << "vantrel-cli: " << load.message << '\n';
      return load.readable ? 2 : 1;
    }
    budget = load.budgetFile;
  }
  const RecordLocationParse recordLocation = ResolveRecordLocation(options->value("--record"));
  if (!recordLocation.location) {
    std::cerr << "vantrel-cli: " << recordLocation.problem << '\n';
    return 2;
  }

  const TestSetupLoad setup = LoadTestSetup(setupPath);
  if (!setup.loaded) {
    std::cerr << "vantrel-cli: " << setupPath << ": " << setup.message << '\n';
    return 1;
  }
  // A file named with --coeffs must be there and whole; without it the program folder's file is
  // used as the datalogger window uses it.
  ReferenceStandard standard;
  if (!coeffsPath.empty()) {
    const auto named = loadCoefficientFile(coeffsPath, std::cerr);
    if (!named) return 1;
    standard = *named;
  } else {
    coeffsPath = readPath(kReferenceCoeffsFileName);
    const ReferenceCoeffsLoad coeffs = LoadReferenceCoeffs(coeffsPath);
    for (const std::string& message : coeffs.messages)
      std::cerr << "vantrel-cli: " << coeffsPath << ": " << message << '\n';
    standard = coeffs.standard;
  }
  std::vector<NamedInput> inputs = {{interfacePath, "the interface file"},
                                    {setupPath, "the test set-up file"},
                                    {coeffsPath, "the reference coefficients file"}};
  if (!budgetPath.empty()) inputs.emplace_back(budgetPath, "the budget file");
  if (const auto clash = outputOverInput(base, inputs)) {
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

  HeadlessSession session(base, timeScale);
  // A run is a test: falling back to logging only would end "successfully" without a result. The
  // question comes alone or after what was lost; either way nobody is there to answer it.
  session.answer = [](const std::string& question) { return question.find(Message(MessageId::DataloggingOnlyQuestion)) == std::string::npos; };
  if (!session.open(interfacePath, std::cerr)) return 1;
  Datalogger& logger = session.datalogger();
  logger.setReferenceCorrection([standard](double raw) { return ApplyReferenceCorrection(raw, standard); },
                                ReferenceCorrectionSetsCelsius(standard) ? kIts90Units : "");
  logger.setReferenceDetails(ReferenceDetails{standard.serialNumber, standard.recordCoeffTexts});

  session.refresh();
  ApplyTestSetup(logger, setup.loaded->setup);
  // The serial of a unit under test, by its row, as the "Units Under Test" page takes it: the
  // records carry it, and the record knows the unit by it.
  for (const std::string& unit : options->values("--unit")) {
    const auto eq = unit.find('=');
    const int row = eq == std::string::npos ? 0 : wholeNumberArgument("--unit", unit.substr(0, eq), 1, 1000);
    if (row < 1 || row > static_cast<int>(logger.unitsUnderTest().size()) || eq + 1 >= unit.size())
      throw ArgumentError("--unit " + unit + " is not ROW=SERIAL for a row of the channel table");
    UnitUnderTest details = logger.unitsUnderTest()[static_cast<std::size_t>(row - 1)];
    details.serialNumber = unit.substr(eq + 1);
    logger.setUnitUnderTest(row, details);
  }
  const TestSetup& wanted = setup.loaded->setup;
  if (logger.ReferenceRow() == 0 || (logger.SetpointRow() == 0 && !wanted.setTemperatureManually)) {
    std::cerr << "vantrel-cli: " << setupPath << " chooses set-point row " << wanted.setpointRow << " and reference row "
              << wanted.referenceRow << ", but with this interface ";
    if (logger.ReferenceRow() == 0) std::cerr << "row " << wanted.referenceRow << " is not a reference channel";
    else std::cerr << "row " << wanted.setpointRow << " is not a set-point channel";
    std::cerr << " (vantrel-cli interface " << interfacePath << " lists the devices)\n";
    return 1;
  }
  const HeadlessDevice* source = nullptr;
  for (const HeadlessDevice& d : session.devices().devices())
    if (d.number == logger.setpointDeviceNumber()) source = &d;
  if (!setpointsFit(wanted, setupPath, wanted.setTemperatureManually ? nullptr : source)) return 2;

  // The reference standard's due date is checked at Start; the finished test records itself.
  std::string dueOverride;
  std::vector<std::string> testFiles;
  session.refuseStart = [&](const std::string& serial) {
    const StartDueCheck check = CheckReferenceStandardDue(*recordLocation.location, serial, CalibrationServiceModeSetting());
    for (const std::string& line : check.notices) std::cerr << "vantrel-cli: " << line << '\n';
    dueOverride = check.override;
    return check.refusal;
  };
  session.onTestFiles = [&](const std::vector<std::string>& files) { testFiles = files; };
  session.onScan = [&] { printProgress(logger); };
  // A test that loses its reference or set-point row cannot go on unattended: stop at once and
  // name the row, rather than log on without a result.
  bool lostRow = false;
  session.onRefresh = [&] {
    const bool running = logger.state() == Datalogger::State::Running || logger.state() == Datalogger::State::Paused;
    if (lostRow || !running || !logger.testMode()) return;
    if (logger.ReferenceRow() != 0 && (logger.SetpointRow() != 0 || wanted.setTemperatureManually)) return;
    lostRow = true;
    std::cerr << "vantrel-cli: the test stopped at " << latin1ToUtf8(logger.pointBanner()) << ": "
              << lostRowsText(logger) << '\n';
    app.exit(1);
  };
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
      parking.stop();
      if (!parked) std::cerr << "vantrel-cli: the source did not show the parking set-point\n";
      app.exit(parked ? 0 : 1);
    }
  });
  QTimer duration;
  duration.setSingleShot(true);
  session.onComplete = [&] {
    duration.stop();
    // The summary of every unit, tab-separated, before the line that says the test is complete.
    const auto& table = logger.channelTable();
    const auto referenceRow = static_cast<std::size_t>(logger.ReferenceRow());
    const std::string referenceLabel = referenceRow > 0 && referenceRow < table.size() ? table[referenceRow][0] : "";
    for (const std::string& line : RunSummaryLines(BuildRunSummary(logger.dataFiles(), referenceLabel, budget, budgetPath)))
      std::cout << line << '\n';
    std::cout << latin1ToUtf8(Caption(11)) << std::endl;
    if (!wanted.parkWhenFinished) {
      app.exit(0);
      return;
    }
    session.refresh();
    parking.start(200);
  };
  QObject::connect(&duration, &QTimer::timeout, &app, [&] {
    std::cerr << "vantrel-cli: the test was not complete after " << durationSeconds << " s; stopped at "
              << logger.pointBanner() << '\n';
    app.exit(3);
  });
  // The table is taken at Start: the devices give their first readings before.
  session.whenDevicesAnswer([&] {
    // A chosen row may have left the table while the devices came up (its device gave other
    // rows); the datalogger would offer logging only, which is no test.
    if (logger.ReferenceRow() == 0 || (logger.SetpointRow() == 0 && !wanted.setTemperatureManually)) {
      std::cerr << "vantrel-cli: the test did not start: " << lostRowsText(logger) << '\n';
      app.exit(1);
    } else if (!session.startLogging()) {
      std::cerr << "vantrel-cli: the test did not start\n";
      app.exit(1);
    } else if (durationSeconds > 0) {
      duration.start(static_cast<int>(durationSeconds * 1000));
    }
  });
  const int code = app.exec();
  if (code == 130) std::cerr << "vantrel-cli: interrupted at " << logger.pointBanner() << '\n';
  session.stopLogging();
  if (!testFiles.empty()) {
    // A record that cannot be reached never fails the test: its files wait for `record sync`.
    const RecordingReport report = RecordFinishedTest(*recordLocation.location, testFiles, PendingRecordsPath(), dueOverride);
    // On the error stream: the run's own output ends with the test's completion.
    std::cerr << "vantrel-cli: the record " << recordLocation.location->displayName() << '\n';
    for (const std::string& line : report.lines)
      if (line.rfind("not ", 0) != 0) std::cerr << "vantrel-cli: " << line << '\n';
    if (!report.complete) std::cerr << "vantrel-cli: the test is not yet in the record: " << report.problem << '\n';
  }
  return session.exitCode(code, std::cerr);
}

}  // namespace vantrel::cli
