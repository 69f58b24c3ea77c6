#include "cli/cli_fit.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "calibration/coefficient_fit.h"
#include "calibration/fit_pairs.h"
#include "cli/cli_arguments.h"
#include "viewer/ctd_file.h"

namespace vantrel::cli {

namespace {

struct FitRequest {
  std::string file;
  FitOptions options;
  bool haveModel = false;
  std::string out;
};

double resistanceArgument(const std::string& option, const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || !(value > 0))
    throw ArgumentError(option + " " + text + " is not a resistance in ohms above 0");
  return value;
}

// -1 when the words do not fit the usage line; ArgumentError for a value that does not fit its
// option or an option the model does not take.
int parse(const std::vector<std::string>& args, FitRequest& r) {
  if (args.empty() || args[0].starts_with("--")) return -1;
  r.file = args[0];
  const auto options = CommandOptions::parse(args, 1, {{"--model"}, {"--degree"}, {"--subrange"}, {"--rwtp"}, {"--type"}, {"--out"}});
  if (!options) return -1;
  if (const auto value = options->value("--model")) {
    const auto model = ParseFitModel(*value);
    if (!model) throw ArgumentError("--model " + *value + " is not one of poly, its90, cvd, thermocouple");
    r.options.model = *model;
    r.haveModel = true;
  }
  if (const auto value = options->value("--degree")) r.options.degree = wholeNumberArgument("--degree", *value, 1, 3);
  if (const auto value = options->value("--subrange")) {
    if (!FindIts90Subrange(*value))
      throw ArgumentError("--subrange " + *value + " is not an ITS-90 subrange the correction applies: 6, 7, 8, 9, "
                          "10 or 11 above the water triple point, 4 below it");
    r.options.subrange = *value;
  }
  if (const auto value = options->value("--rwtp")) r.options.rwtp = resistanceArgument("--rwtp", *value);
  if (const auto value = options->value("--type")) {
    r.options.thermocoupleType = ParseThermocoupleType(*value);
    if (!r.options.thermocoupleType) throw ArgumentError("--type " + *value + " is not one of B, E, J, K, N, R, S, T");
  }
  if (const auto value = options->value("--out")) {
    if (value->empty()) throw ArgumentError("--out needs a file name");
    r.out = *value;
  }
  const bool degree = options->has("--degree"), subrange = options->has("--subrange"), rwtp = options->has("--rwtp"),
             type = options->has("--type"), out = options->has("--out");
  if (!r.haveModel) throw ArgumentError("--model is required: poly, its90, cvd or thermocouple");
  const FitModel m = r.options.model;
  if (degree && m != FitModel::Poly && m != FitModel::Thermocouple)
    throw ArgumentError("--degree applies to --model poly and thermocouple only");
  if ((subrange || rwtp) && m != FitModel::Its90)
    throw ArgumentError(std::string(subrange ? "--subrange" : "--rwtp") + " applies to --model its90 only");
  if (type && m != FitModel::Thermocouple) throw ArgumentError("--type applies to --model thermocouple only");
  if (m == FitModel::Thermocouple && !type)
    throw ArgumentError("--model thermocouple needs --type B, E, J, K, N, R, S or T");
  if (out && m == FitModel::Cvd)
    throw ArgumentError("--out: the cvd fit has no column in \"ReferenceCoeffs.txt\"; it is reported only");
  return 0;
}

}  // namespace

int runFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  FitRequest request;
  if (parse(args, request) < 0) return -1;
  const CtdFile file = CtdFile::open(request.file);
  if (!file.readable()) {
    err << "vantrel-cli fit: " << file.problem() << '\n';
    return 1;
  }
  if (!file.problem().empty()) err << "vantrel-cli fit: " << file.problem() << '\n';
  const FitPairs pairs = ReadFitPairs(file);
  if (file.recordCount() == 0) {
    err << "vantrel-cli fit: " << request.file << " holds no test point\n";
    return 2;
  }
  const FitResult fit = FitCoefficients(pairs, request.options);
  for (const std::string& line : pairs.leftOutLines()) err << "vantrel-cli fit: left out " << line << '\n';
  if (!fit.ok) {
    err << "vantrel-cli fit: " << FitModelName(request.options.model) << " fit refused: " << fit.message << '\n';
    return 2;
  }
  for (const NamedValue& c : fit.coefficients) out << c.name << '\t' << CoefficientText(c.value) << '\n';
  for (const PointResidual& r : fit.residuals)
    out << "residual\tpoint " << r.record + 1 << '\t' << CoefficientText(r.residual) << '\n';
  out << "standard deviation\t" << CoefficientText(fit.standardDeviation) << '\n';
  out << "degrees of freedom\t" << fit.degreesOfFreedom << '\n';
  for (const FitPoint& p : pairs.points)
    if (!p.used()) out << "left out\tpoint " << p.record + 1 << '\t' << SkipReasonText(p.skip) << '\n';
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
