/*
 * Runs the ctd command. The arguments become a CtdRequest, the temperature-data file is opened,
 * and then either its test points are printed as text or CSV, or one test point's plot is saved as
 * a PNG through a headless GUI. Words that do not fit the usage return -1 before any file is
 * touched. A plot output that names the input file is refused before the file is opened.
 */
#include "cli/cli_ctd.h"

#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <optional>

#include "base/file_io.h"
#include "cli/cli_arguments.h"
#include "cli/headless_gui.h"
#include "cli/short_ctd_check.h"
#include "viewer/ctd_file.h"
#include "viewer/ctd_text.h"
#include "viewer/qt/test_point_plot_painter.h"
#include "viewer/test_point_plot.h"

namespace vantrel::cli {

namespace {

// The plot and point fields stay empty when their options are absent; parse accepts both options
// together or neither.
struct CtdRequest {
  std::string file;
  bool csv = false;
  std::string plot;   // --plot OUT.png
  std::string point;  // --point N
};

// False when the words do not fit `ctd FILE.ctd [--csv | --plot OUT.png --point N]`.
bool parse(const std::vector<std::string>& args, CtdRequest& request) {
  if (args.empty()) return false;
  request.file = args[0];
  const auto options =
      CommandOptions::parse(args, 1, {{"--csv", CommandOptions::Kind::Flag}, {"--plot"}, {"--point"}});
  if (!options) return false;
  request.csv = options->has("--csv");
  const bool plot = options->has("--plot"), point = options->has("--point");
  request.plot = options->value("--plot").value_or("");
  request.point = options->value("--point").value_or("");
  // --plot and --point must come together, and a plot cannot be combined with --csv. For example,
  // "--plot a.png" alone or "--csv --plot a.png --point 1" returns false.
  return plot == point && !(plot && request.csv);
}

// Test point N (from 1) of a file of `count`; nothing for anything else.
std::optional<std::size_t> testPointNumber(const std::string& text, std::size_t count) {
  // Allowing at most nine digits keeps stoul within an unsigned long even where that type is 32
  // bits. Signs, spaces and empty text are rejected here, and "0" passes this test but fails the
  // range check below.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::size_t n = std::stoul(text);
  if (n < 1 || n > count) return std::nullopt;
  return n;
}

int writePlot(const CtdFile& file, const CtdRequest& request, std::ostream& err) {
  const auto point = testPointNumber(request.point, file.recordCount());
  if (!point) {
    err << "vantrel-cli ctd: no test point " << request.point << " in " << file.fileName() << " (it has "
        << file.recordCount() << ")\n";
    return 1;
  }
  // Users number test points from 1 while records are indexed from 0, so point 3 reads record 2.
  const auto record = file.record(*point - 1);
  if (!record) {
    err << "vantrel-cli ctd: cannot read test point " << *point << " of " << file.fileName() << '\n';
    return 1;
  }
  // The GUI object is held in this scope until the plot has been painted and saved.
  const auto gui = headlessGui();
  const TestPointPlot plot =
      layoutPaintedTestPointPlot(*record, static_cast<int>(*point), kSavedPlotWidth, kSavedPlotHeight);
  std::string error;
  if (!saveTestPointPlot(plot, request.plot, &error)) {
    err << "vantrel-cli ctd: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int runCtd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CtdRequest request;
  if (!parse(args, request)) return -1;
  // This is checked before opening, so the input can never be overwritten by its own plot; the
  // conflict counts as an argument error, exit 2.
  if (!request.plot.empty() && sameFileOnDisk(request.plot, request.file)) {
    err << "vantrel-cli ctd: --plot " << request.plot << " is the temperature-data file being read; choose another output\n";
    return 2;
  }
  const CtdFile file = CtdFile::open(request.file);
  if (!file.readable()) {
    err << file.problem() << '\n';
    return 1;
  }
  if (refusedAsNoTemperatureData(file, request.file, "vantrel-cli ctd", err)) return 1;
  // A file that is readable but damaged still lists its whole records; its problem is reported as
  // a warning only.
  if (!file.problem().empty()) err << file.problem() << '\n';
  if (!request.plot.empty()) return writePlot(file, request, err);
  if (request.csv)
    writeCtdCsv(file, out);
  else
    writeCtdText(file, out);
  return 0;
}

int runCtdCommand(const std::vector<std::string>& args) { return runCtd(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
