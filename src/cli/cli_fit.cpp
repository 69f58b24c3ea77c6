/*
 * Runs the fit command. parse turns the words into fit options through FitArguments, then runFit
 * opens the temperature-data file, reads fit pairs from its test points and fits coefficients. The
 * coefficients, their uncertainties, the residuals, the statistics and the left-out points are
 * printed as tab-separated lines. parse throws ArgumentError for values that do not fit, and
 * runFit does not catch it. The --out file is written only after everything has been printed.
 */
#include "cli/cli_fit.h"

#include <iostream>

#include "calibration/coefficient_fit.h"
#include "calibration/fit_pairs.h"
#include "base/file_io.h"
#include "cli/cli_arguments.h"
#include "cli/fit_arguments.h"
#include "cli/short_ctd_check.h"
#include "viewer/ctd_file.h"
#include "viewer/ctd_text.h"

namespace vantrel::cli {

namespace {

struct FitRequest {
  std::string file;
  FitOptions options;
  bool haveModel = false;
  std::string out;
};

// -1 when the words do not fit the usage line; ArgumentError for a value that does not fit its
// option or an option the model does not take.
int parse(const std::vector<std::string>& args, FitRequest& r) {
  if (args.empty() || args[0].starts_with("--")) return -1;
  r.file = args[0];
  // Options may appear in any order. The model options are handed to FitArguments in this fixed
  // order, and finish() is called once all of them are taken.
  const auto options = CommandOptions::parse(args, 1, {{"--model"}, {"--degree"}, {"--subrange"}, {"--rwtp"}, {"--type"}, {"--out"}});
  if (!options) return -1;
  const auto model = options->value("--model");
  if (!model) throw ArgumentError("--model is required: poly, its90, cvd or thermocouple");
  FitArguments fit("--model", *model);
  for (const char* option : {"--degree", "--subrange", "--rwtp", "--type"})
    if (const auto value = options->value(option)) fit.take(option, *value);
  fit.finish();
  r.options = fit.options();
  r.haveModel = true;
  if (const auto value = options->value("--out")) {
    // An empty --out name, a cvd fit (which has no coefficient column) and an output that is the
    // input file itself are all refused before any work is done.
    if (value->empty()) throw ArgumentError("--out needs a file name");
    if (r.options.model == FitModel::Cvd)
      throw ArgumentError("--out: the cvd fit has no column in \"ReferenceCoeffs.txt\"; it is reported only");
    if (sameFileOnDisk(*value, r.file))
      throw ArgumentError("--out " + *value + " is the temperature-data file being fitted; choose another output");
    r.out = *value;
  }
  return 0;
}

}  // namespace

int runFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  FitRequest request;
  // parse returns only -1 or 0; an ArgumentError thrown inside it passes on to the caller.
  if (parse(args, request) < 0) return -1;
  const CtdFile file = CtdFile::open(request.file);
  if (!file.readable()) {
    err << "vantrel-cli fit: " << file.problem() << '\n';
    return 1;
  }
  if (refusedAsNoTemperatureData(file, request.file, "vantrel-cli fit", err)) return 1;
  if (!file.problem().empty()) err << "vantrel-cli fit: " << file.problem() << '\n';
  const FitPairs pairs = ReadFitPairs(file);
  const FitResult fit = FitCoefficients(pairs, request.options);
  // The lines carry the record's own set-point texts: printable only.
  for (const std::string& line : pairs.leftOutLines()) err << "vantrel-cli fit: left out " << printableText(line) << '\n';
  // The left-out lines go to err before the refusal check, so the user sees them even when the fit
  // fails.
  if (!fit.ok) {
    err << "vantrel-cli fit: " << FitModelName(request.options.model) << " fit refused: " << fit.message << '\n';
    return 2;
  }
  for (const NamedValue& c : fit.coefficients) out << c.name << '\t' << CoefficientText(c.value) << '\n';
  // The standard uncertainty of every coefficient the fit determines, from its covariance.
  for (const NamedValue& c : fit.coefficients)
    if (c.uncertainty) out << "u(" << c.name << ")\t" << CoefficientText(*c.uncertainty) << '\n';
  for (const PointResidual& r : fit.residuals)
    out << "residual\tpoint " << r.record + 1 << '\t' << CoefficientText(r.residual) << '\n';
  out << "standard deviation\t" << CoefficientText(fit.standardDeviation) << '\n';
  out << "degrees of freedom\t" << fit.degreesOfFreedom << '\n';
  for (const FitPoint& p : pairs.points)
    if (!p.used()) out << "left out\tpoint " << p.record + 1 << '\t' << SkipReasonText(p.skip) << '\n';
  // Flushing before the --out write puts every printed result on the stream even if that write
  // then fails and returns 1.
  out.flush();
  if (!request.out.empty()) {
    const std::string problem = WriteFitReferenceCoeffs(request.out, fit, pairs);
    if (!problem.empty()) {
      err << "vantrel-cli fit: " << problem << '\n';
      return 1;
    }
  }
  return 0;
}

int runFitCommand(const std::vector<std::string>& args) { return runFit(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
