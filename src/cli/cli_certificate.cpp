#include "cli/cli_certificate.h"

#include <iostream>
#include <optional>
#include <utility>

#include "base/file_io.h"
#include "calibration/certificate_report.h"
#include "calibration/coefficient_fit.h"
#include "calibration/qt/certificate_document.h"
#include "calibration/uncertainty_budget.h"
#include "cli/cli_arguments.h"
#include "cli/fit_arguments.h"
#include "cli/short_ctd_check.h"
#include "cli/headless_gui.h"
#include "viewer/ctd_file.h"

namespace vantrel::cli {

namespace {

struct CertificateRequest {
  std::string file;
  std::optional<std::string> budget;
  std::optional<std::string> pdf;
  std::optional<std::string> csv;
  std::optional<ReadingQuantity> readingUnit;
  std::vector<FitOptions> fits;
};

// False when the words do not fit the usage; ArgumentError for a value that does not fit its
// option, an option given twice, or a fit option its fit does not take.
bool parse(const std::vector<std::string>& args, CertificateRequest& r) {
  if (args.empty() || args[0].rfind("--", 0) == 0) return false;
  r.file = args[0];
  std::vector<FitArguments> fits;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[++i];
    auto once = [&](std::optional<std::string>& slot) {
      if (slot) throw ArgumentError(a + " is given more than once");
      if (value.empty()) throw ArgumentError(a + " needs a file name");
      slot = value;
    };
    if (a == "--budget") {
      once(r.budget);
    } else if (a == "--pdf") {
      once(r.pdf);
    } else if (a == "--csv") {
      once(r.csv);
    } else if (a == "--reading-unit") {
      if (r.readingUnit) throw ArgumentError(a + " is given more than once");
      r.readingUnit = ParseReadingUnitOption(value);
      if (!r.readingUnit) throw ArgumentError("--reading-unit " + value + " is not one of C, ohm, mV");
    } else if (a == "--fit") {
      // "--fit poly cvd" names two fits, as "--fit poly --fit cvd" does.
      fits.emplace_back("--fit", value);
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) fits.emplace_back("--fit", args[++i]);
    } else if (FitArguments::isFitOption(a)) {
      if (fits.empty()) throw ArgumentError(a + " belongs to a fit: give it after --fit MODEL");
      fits.back().take(a, value);
    } else {
      return false;
    }
  }
  if (!r.pdf) return false;
  for (const FitArguments& f : fits) {
    f.finish();
    r.fits.push_back(f.options());
  }
  return true;
}

// Why an output may not be written where it is asked for: it is one of the inputs, or both
// outputs are one file. Compared by identity, so that a link or "./" does not hide it.
std::optional<std::string> outputClash(const CertificateRequest& r) {
  std::vector<std::pair<std::string, std::string>> inputs{{r.file, "the temperature-data file"}};
  if (r.budget) inputs.emplace_back(*r.budget, "the budget file");
  for (const std::optional<std::string>* output : {&r.pdf, &r.csv}) {
    if (!*output) continue;
    for (const auto& [input, what] : inputs)
      if (sameFileOnDisk(**output, input))
        return **output + " is an input of the certificate (" + what + "); choose another output";
  }
  if (r.csv && sameFileOnDisk(*r.pdf, *r.csv)) return "--pdf and --csv name the same file";
  return std::nullopt;
}

}  // namespace

int runCertificate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CertificateRequest request;
  if (!parse(args, request)) return -1;
  const char* const lead = "vantrel-cli certificate: ";
  if (const auto clash = outputClash(request)) {
    err << lead << *clash << '\n';
    return 2;
  }

  CertificateOptions options;
  options.fits = request.fits;
  options.readingUnit = request.readingUnit;
  if (request.budget) {
    const BudgetSpecLoad budget = LoadBudgetFile(*request.budget);
    if (!budget.ok) {
      err << lead << budget.message << '\n';
      return budget.readable ? 2 : 1;
    }
    options.budget = budget.budgetFile;
    options.budgetFileName = *request.budget;
  }

  const CtdFile file = CtdFile::open(request.file);
  if (!file.readable()) {
    err << lead << file.problem() << '\n';
    return 1;
  }
  if (refusedAsNoTemperatureData(file, request.file, "vantrel-cli certificate", err)) return 1;
  const CertificateReport report = BuildCertificate(file, options);
  if (!report.readable) {
    err << lead << (report.notes.empty() ? request.file + " holds no test point" : report.notes.front()) << '\n';
    return 1;
  }
  for (const CertificateFit& fit : report.fits)
    if (!fit.fit.ok) {
      err << lead << "the " << fit.title << " fit cannot be made: " << fit.fit.message << '\n';
      return 2;
    }
  if (report.resultCount() == 0) {
    err << lead << "no test point of " << request.file << " is a calibration result\n";
    return 2;
  }
  if (!report.refusals.empty()) {
    for (const std::string& why : report.refusals) err << lead << "no certificate: " << why << '\n';
    return 2;
  }

  const auto gui = headlessGui();
  std::string error;
  const std::optional<std::string> pdf = certificatePdfBytes(report, &error);
  if (!pdf) {
    err << lead << error << '\n';
    return 1;
  }
  // The PDF and the CSV are written together or not at all.
  std::vector<FileToWrite> files{{*request.pdf, *pdf}};
  if (request.csv) files.push_back({*request.csv, CertificateCsv(report)});
  if (!writeFilesAtomically(files, &error)) {
    err << lead << error << '\n';
    return 1;
  }
  out << "pdf\t" << *request.pdf << '\n';
  if (request.csv) out << "csv\t" << *request.csv << '\n';
  for (const std::string& note : report.notes) out << "note\t" << note << '\n';
  return 0;
}

int runCertificateCommand(const std::vector<std::string>& args) { return runCertificate(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
