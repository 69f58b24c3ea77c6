/*
 * Runs the history command. It prints a unit's calibration results from a record, with the drift
 * per set point, and can also write them as CSV and as a plot. A toolkit application object is
 * created first and kept alive until the function returns: a GUI one when --plot is given,
 * otherwise a core one if none exists yet.
 */
#include "cli/cli_history.h"

#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <optional>

#include "base/file_io.h"
#include "cli/cli_arguments.h"
#include "cli/headless_gui.h"
#include "cli/record_access.h"
#include "record/history_table.h"
#include "record/qt/history_plot_painter.h"
#include "record/unit_history.h"

namespace vantrel::cli {

int runHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // rfind at position 0 tests for a leading "--", so the unit must be the first word.
  if (args.empty() || args[0].rfind("--", 0) == 0) return -1;
  const auto options = CommandOptions::parse(args, 1, {{"--model"}, {"--csv"}, {"--plot"}, {"--record"}});
  if (!options) return -1;
  // The plot draws text: it needs the toolkit's fonts, without a display.
  std::unique_ptr<QGuiApplication> gui;
  // Qt requires argc and argv to outlive the application object, which is why they are declared in
  // this scope beside it.
  std::optional<QCoreApplication> app;
  int argc = 1;
  char name[] = "vantrel-cli";
  char* argv[] = {name, nullptr};
  if (options->has("--plot")) gui = headlessGui();
  else if (!QCoreApplication::instance()) app.emplace(argc, argv);
  auto record = openRecordFor("history", options->value("--record"), out, err);
  if (!record) return 1;
  std::vector<HistoryPoint> points;
  std::string problem;
  if (!UnitHistory(*record, args[0], options->value("--model"), points, problem)) {
    err << "vantrel-cli history: " << problem << '\n';
    return 1;
  }
  // A record that opens but holds no result for the unit is treated as an error, exit 1, rather
  // than an empty listing.
  if (points.empty()) {
    err << "vantrel-cli history: the record " << record->location().displayName() << " has no calibration result of unit "
        << args[0] << '\n';
    return 1;
  }
  const auto drifts = DriftPerSetpoint(points);
  for (const std::string& line : HistoryLines(points, drifts)) out << line << '\n';
  // The text lines are printed before any file is written, so the listing is already on out even
  // if the CSV or the plot then fails.
  if (const auto csv = options->value("--csv")) {
    std::string error;
    if (!writeFileAtomically(*csv, HistoryCsv(points, drifts), &error)) {
      err << "vantrel-cli history: " << error << '\n';
      return 1;
    }
  }
  if (const auto plot = options->value("--plot")) {
    std::string error;
    if (!SaveHistoryPlot(points, *plot, error)) {
      err << "vantrel-cli history: " << error << '\n';
      return 1;
    }
  }
  return 0;
}

int runHistoryCommand(const std::vector<std::string>& args) { return runHistory(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
