#include "cli/cli_certificate.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "base/file_io.h"
#include "calibration/certificate_report.h"
#include "calibration/coefficient_fit.h"
#include "calibration/qt/certificate_document.h"
#include "calibration/uncertainty_budget.h"
#include "cli/cli_arguments.h"
#include "cli/headless_gui.h"
#include "viewer/ctd_file.h"

namespace vantrel::cli {

namespace {

struct CertificateRequest {
  std::string file;
  std::string budget;
  std::string pdf;
  std::string csv;
  std::vector<FitOptions> fits;
};

double numberArgument(const std::string& option, const std::string& text) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(value) || !(value > 0))
    throw ArgumentError(option + " takes a resistance in ohms above 0, not \"" + text + "\"");
  return value;
}

// False when the words do not fit the usage; ArgumentError for a value that does not fit its option.
bool parse(const std::vector<std::string>& args, CertificateRequest& r) {
  if (args.empty() || args[0].rfind("--", 0) == 0) return false;
  r.file = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[++i];
    auto once = [&](std::string& slot) {
      if (!slot.empty()) throw ArgumentError(a + " given twice");
      slot = value;
    };
    auto currentFit = [&]() -> FitOptions& {
      if (r.fits.empty()) throw ArgumentError(a + " belongs to a fit: give it after --fit MODEL");
      return r.fits.back();
    };
    if (a == "--budget") {
      once(r.budget);
    } else if (a == "--pdf") {
      once(r.pdf);
    } else if (a == "--csv") {
      once(r.csv);
    } else if (a == "--fit") {
      // "--fit poly cvd" names two fits, as "--fit poly --fit cvd" does.
      for (std::string name = value;;) {
        const auto model = ParseFitModel(name);
        if (!model) throw ArgumentError("no fit model \"" + name + "\": poly, its90, cvd or thermocouple");
        FitOptions o;
        o.model = *model;
        r.fits.push_back(o);
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) break;
        name = args[++i];
      }
    } else if (a == "--degree") {
      currentFit().degree = wholeNumberArgument(a, value, 1, 3);
    } else if (a == "--subrange") {
      if (!FindIts90Subrange(value)) throw ArgumentError("no ITS-90 subrange \"" + value + "\"");
      currentFit().subrange = value;
    } else if (a == "--rwtp") {
      currentFit().rwtp = numberArgument(a, value);
    } else if (a == "--type") {
      const auto type = ParseThermocoupleType(value);
      if (!type) throw ArgumentError("no thermocouple type \"" + value + "\": B, E, J, K, N, R, S or T");
      currentFit().thermocoupleType = *type;
    } else {
      return false;
    }
  }
  if (r.pdf.empty()) return false;
  for (const FitOptions& o : r.fits)
    if (o.model == FitModel::Thermocouple && !o.thermocoupleType)
      throw ArgumentError("--fit thermocouple needs --type B|E|J|K|N|R|S|T");
  return true;
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

int runCertificate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CertificateRequest request;
  if (!parse(args, request)) return -1;
  const char* const lead = "vantrel-cli certificate: ";
  for (const std::string* output : {&request.pdf, &request.csv})
    if (!output->empty() && (sameFile(*output, request.file) || (!request.budget.empty() && sameFile(*output, request.budget)))) {
      err << lead << *output << " is an input of the certificate; choose another output\n";
      return 2;
    }
  if (!request.csv.empty() && sameFile(request.pdf, request.csv)) {
    err << lead << "--pdf and --csv name the same file\n";
    return 2;
  }

  CertificateOptions options;
  options.fits = request.fits;
  if (!request.budget.empty()) {
    const BudgetSpecLoad budget = LoadBudgetFile(request.budget);
    if (!budget.ok) {
      err << lead << budget.message << '\n';
      return budget.line > 0 ? 2 : 1;
    }
    options.budget = budget.budgetFile;
    options.budgetFileName = request.budget;
  }

  const CtdFile file = CtdFile::open(request.file);
  if (!file.readable()) {
    err << lead << file.problem() << '\n';
    return 1;
  }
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

  const auto gui = headlessGui();
  std::string error;
  if (!writeCertificatePdf(report, request.pdf, &error)) {
    err << lead << error << '\n';
    return 1;
  }
  out << "pdf\t" << request.pdf << '\n';
  if (!request.csv.empty()) {
    if (!writeFileAtomically(request.csv, CertificateCsv(report), &error)) {
      err << lead << error << '\n';
      return 1;
    }
    out << "csv\t" << request.csv << '\n';
  }
  for (const std::string& note : report.notes) out << "note\t" << note << '\n';
  return 0;
}

int runCertificateCommand(const std::vector<std::string>& args) { return runCertificate(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
