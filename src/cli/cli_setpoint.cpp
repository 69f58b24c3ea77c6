#include "cli/cli_setpoint.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

#include "base/utf8_text.h"
#include "cli/cli_arguments.h"
#include "cli/device_lookup.h"
#include "devices/framework/open_failure.h"
#include "devices/framework/qt/engine_driver.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

namespace {

// The set-point row may show the value rounded to what the instrument keeps (the Lauda takes one
// decimal).
constexpr double kShownWithin = 0.05 + 1e-9;

// "took set-point 25.16 as 25.2 ..." when the source shows the set-point rounded to fewer
// decimals than it was given with (the row may show it padded, "25.20"); nothing when it shows
// it as given.
std::optional<std::string> roundedNote(const std::string& given, double target, double shown) {
  if (std::abs(shown - target) < 1e-9) return std::nullopt;
  const auto point = given.find_first_of(".,");
  const int givenDecimals = point == std::string::npos ? 0 : static_cast<int>(given.size() - point - 1);
  for (int decimals = 0; decimals < givenDecimals; ++decimals) {
    const std::string kept = formatFixed(target, decimals);
    const auto rounded = parseUserFloat(kept);
    if (rounded && std::abs(*rounded - shown) < 1e-9)
      return "took set-point " + given + " as " + kept + ": its set-point field keeps " + std::to_string(decimals) +
             (decimals == 1 ? " decimal" : " decimals");
  }
  return std::nullopt;
}

}  // namespace

int runSetpoint(const std::vector<std::string>& args) {
  if (args.size() < 3) return -1;
  const auto options = CommandOptions::parse(args, 3, {{"--timeout"}});
  if (!options) return -1;
  const double timeoutSeconds = options->has("--timeout") ? secondsArgument("--timeout", *options->value("--timeout")) : 30;
  const std::string& device = args[0];
  const std::string& port = args[1];
  const std::string& value = args[2];

  std::string error;
  auto instrument = makeInstrumentByName(device, error);
  if (!instrument) {
    std::cerr << "vantrel-cli: " << error << "\n";
    return 2;
  }
  if (!instrument->info().setpointProvider) {
    std::cerr << "vantrel-cli: \"" << device << "\" takes no set-point\n";
    return 2;
  }

  int argc = 1;
  char arg0[] = "vantrel-cli";
  char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  EngineDriver driver(std::move(instrument), port);
  DeviceEngine& engine = driver.engine();

  const int result = engine.start();
  if (result != OpenOk) {
    std::cerr << "vantrel-cli: cannot open " << port << ": " << openFailureText(result);
    if (!engine.port().lastErrorText().empty()) std::cerr << " (" << engine.port().lastErrorText() << ")";
    std::cerr << "\n";
    return 1;
  }
  // The same field and "Send" as the window's controls, the dialog and the datalogger.
  engine.setSetpointField(value);
  const std::string refusal = engine.sendSetpoint();
  if (!refusal.empty()) {
    std::cerr << "vantrel-cli: set-point refused: " << refusal << "\n";
    engine.close();
    return 4;
  }
  const double target = *parseUserFloat(value);

  QObject::connect(&driver, &EngineDriver::published, [&](int row) {
    const ChannelRow& r = engine.rows().at(static_cast<std::size_t>(row));
    std::cout << latin1ToUtf8(r.name + "\t" + r.value + "\t" + r.units) << std::endl;
    const auto shown = parseUserFloat(r.value);
    if (row == 0 && shown && std::abs(*shown - target) <= kShownWithin) {
      // A source keeps the decimals of its own field: what it shows is what it was sent.
      if (const auto note = roundedNote(value, target, *shown)) std::cerr << "vantrel-cli: " << device << ' ' << *note << '\n';
      engine.close();
      app.exit(0);
    }
  });
  QTimer::singleShot(static_cast<int>(timeoutSeconds * 1000), &app, [&] {
    std::cerr << "vantrel-cli: " << device << " on " << port << " did not show set-point " << value << " within "
              << timeoutSeconds << " s\n";
    engine.close();
    app.exit(3);
  });
  return app.exec();
}

}  // namespace vantrel::cli
