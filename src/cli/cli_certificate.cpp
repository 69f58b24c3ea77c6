/*
 * Runs the certificate command. It parses the words, refuses outputs that would overwrite inputs,
 * loads the budget and laboratory files, and opens the record only when numbers come from it.
 * Every unit's report is built and checked before anything is taken or written. Record numbers are
 * then drawn and each report is rebuilt with its own number. All files are written at once, after
 * which the PDFs' hashes are stored and one tab-separated line per result goes to `out`. A return
 * of -1 means a usage error, 1 a read, write or record failure, and 2 a refusal.
 */
#include "cli/cli_certificate.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "base/file_io.h"
#include "base/program_folder.h"
#include "base/utf8_text.h"
#include "calibration/certificate_issue.h"
#include "calibration/conformity.h"
#include "calibration/certificate_report.h"
#include "calibration/coefficient_fit.h"
#include "calibration/qt/certificate_document.h"
#include "calibration/qt/dcc_document.h"
#include "datalogger/ctd_naming.h"
#include "calibration/uncertainty_budget.h"
#include "cli/certificate_numbering.h"
#include "cli/cli_arguments.h"
#include "cli/record_access.h"
#include "record/calibration_entry.h"
#include "record/fit_store.h"
#include "cli/fit_arguments.h"
#include "cli/short_ctd_check.h"
#include "cli/headless_gui.h"
#include "viewer/ctd_file.h"

namespace vantrel::cli {

namespace {

// What parse gathers. An empty optional means the option was not given.
struct CertificateRequest {
  std::vector<std::string> files;  // one temperature-data file per unit
  std::optional<std::string> outDir;
  std::optional<std::string> budget;
  std::optional<std::string> pdf;
  std::optional<std::string> csv;
  std::optional<std::string> dcc;
  std::optional<ReadingQuantity> readingUnit;
  std::vector<FitOptions> fits;
  std::optional<std::string> lab, customer, customerAddress, customerEmail, number, received, signer, role, maker;
  std::optional<std::string> record;  // --record WHERE
  bool draft = false;
  std::optional<LimitSource> limits;
  std::optional<DecisionRule> rule;
};

// "A", "AA-film" ... for a platinum sensor, a type letter and a class digit ("K2") for a
// thermocouple; the class as the built-in tolerance table has it, or ArgumentError.
ToleranceClass toleranceClassArgument(const std::string& word) {
  // Exactly two characters, a letter then a digit, make a thermocouple class. For "K2" the class
  // "2" is looked up for type "K", while "AA" or "A" is looked up whole.
  const bool thermocouple = word.size() == 2 && std::isalpha(static_cast<unsigned char>(word[0])) &&
                            std::isdigit(static_cast<unsigned char>(word[1]));
  const ToleranceClassChoice choice = thermocouple ? ParseToleranceClass(word.substr(1), word.substr(0, 1))
                                                   : ParseToleranceClass(word);
  if (!choice.name) throw ArgumentError("--class " + word + ": " + choice.error);
  const ToleranceTableParse& table = BuiltInToleranceTable();
  if (!table.table) throw ArgumentError("--class: the built-in tolerance table cannot be read: " + table.error);
  const ToleranceClassLookup found = FindToleranceClass(*table.table, *choice.name);
  if (!found.found) throw ArgumentError("--class " + word + ": " + found.error);
  return *found.found;
}

// False when the words do not fit the usage; ArgumentError for a value that does not fit its
// option, an option given twice, or a fit option its fit does not take.
bool parse(const std::vector<std::string>& args, CertificateRequest& r) {
  std::size_t first = 0;
  while (first < args.size() && args[first].rfind("--", 0) != 0) r.files.push_back(args[first++]);
  if (r.files.empty()) return false;
  std::vector<FitArguments> fits;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // --draft is the only flag; every other option consumes the next word as its value.
    if (a == "--draft") {
      if (r.draft) throw ArgumentError("--draft is given more than once");
      r.draft = true;
      continue;
    }
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[++i];
    // Refuses a repeated option and an empty value; `what` says in the message what the option
    // needed.
    auto once = [&](std::optional<std::string>& slot, const char* what = "a file name") {
      if (slot) throw ArgumentError(a + " is given more than once");
      if (value.empty()) throw ArgumentError(a + " needs " + what);
      slot = value;
    };
    if (a == "--budget") {
      once(r.budget);
    } else if (a == "--pdf") {
      once(r.pdf);
    } else if (a == "--csv") {
      once(r.csv);
    } else if (a == "--dcc") {
      once(r.dcc);
    } else if (a == "--out-dir") {
      once(r.outDir, "a folder");
    } else if (a == "--lab") {
      once(r.lab);
    } else if (a == "--customer") {
      once(r.customer, "the customer's name");
    } else if (a == "--customer-address") {
      once(r.customerAddress, "the customer's address");
    } else if (a == "--customer-email") {
      once(r.customerEmail, "an e-mail address");
    } else if (a == "--number") {
      once(r.number, "the certificate number");
    } else if (a == "--record") {
      once(r.record, "a record");
    } else if (a == "--maker") {
      once(r.maker, "the unit's maker");
    } else if (a == "--signer") {
      once(r.signer, "the signer's name");
    } else if (a == "--role") {
      once(r.role, "the signer's role");
    } else if (a == "--received") {
      once(r.received, "a date");
      // The date is stored before it is checked, but the throw ends the whole parse anyway.
      if (!IsoDate(value)) throw ArgumentError("--received " + value + " is not a date YYYY-MM-DD");
    } else if (a == "--limit" || a == "--class") {
      // --limit and --class fill one slot, so giving either twice or giving both is refused.
      if (r.limits) throw ArgumentError("--limit and --class give the acceptance limits once");
      if (a == "--class") {
        r.limits = toleranceClassArgument(value);
      } else {
        const FixedLimitParse limit = ParseFixedLimit(value);
        if (!limit.limit) throw ArgumentError("--limit " + value + ": " + limit.error);
        r.limits = *limit.limit;
      }
    } else if (a == "--rule") {
      if (r.rule) throw ArgumentError("--rule is given more than once");
      r.rule = ParseDecisionRule(value);
      if (!r.rule) throw ArgumentError("--rule " + value + " is not one of simple, guarded");
    } else if (a == "--reading-unit") {
      if (r.readingUnit) throw ArgumentError(a + " is given more than once");
      r.readingUnit = ParseReadingUnitOption(value);
      if (!r.readingUnit) throw ArgumentError("--reading-unit " + value + " is not one of C, ohm, mV");
    } else if (a == "--fit") {
      // "--fit poly cvd" names two fits, as "--fit poly --fit cvd" does.
      fits.emplace_back("--fit", value);
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) fits.emplace_back("--fit", args[++i]);
    } else if (FitArguments::isFitOption(a)) {
      // A fit option applies to the most recently named fit.
      if (fits.empty()) throw ArgumentError(a + " belongs to a fit: give it after --fit MODEL");
      fits.back().take(a, value);
    } else {
      return false;
    }
  }
  // One unit: --pdf (with --csv, --dcc) or --out-dir; several: --out-dir, names from the serials.
  if (r.outDir ? (r.pdf || r.csv || r.dcc) : (!r.pdf || r.files.size() > 1)) return false;
  if (r.rule && !r.limits) throw ArgumentError("--rule needs the acceptance limits: --limit X or --class NAME");
  for (const FitArguments& f : fits) {
    // Fits are finished only after every option is read, so that a fit option given late still
    // reaches its fit.
    f.finish();
    r.fits.push_back(f.options());
  }
  return true;
}

// Why an output may not be written where it is asked for: it is one of the inputs, or both
// outputs are one file. Compared by identity, so that a link or "./" does not hide it.
std::optional<std::string> outputClash(const CertificateRequest& r) {
  // Each input is kept with a description, so the message can say which input would be
  // overwritten.
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const std::string& file : r.files) inputs.emplace_back(file, "the temperature-data file");
  if (r.budget) inputs.emplace_back(*r.budget, "the budget file");
  if (r.lab) inputs.emplace_back(*r.lab, "the laboratory file");
  // The three output paths are treated alike through pointers to their optionals. Outputs under
  // --out-dir are not known yet and are checked later.
  for (const std::optional<std::string>* output : {&r.pdf, &r.csv, &r.dcc}) {
    if (!*output) continue;
    for (const auto& [input, what] : inputs)
      if (sameFileOnDisk(**output, input))
        return **output + " is an input of the certificate (" + what + "); choose another output";
  }
  if (r.csv && r.pdf && sameFileOnDisk(*r.pdf, *r.csv)) return "--pdf and --csv name the same file";
  // Together with the line above, this covers the pairs pdf–csv, dcc–pdf and dcc–csv.
  if (r.dcc && r.pdf && (sameFileOnDisk(*r.dcc, *r.pdf) || (r.csv && sameFileOnDisk(*r.dcc, *r.csv))))
    return "--dcc names the same file as another output";
  return std::nullopt;
}

// Today as YYYY-MM-DD, the certificate's date of issue.
std::string todayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r (POSIX) gives the machine's local date, so the issue date follows the local time
  // zone.
  localtime_r(&now, &local);
  // Sixteen bytes hold the ten characters of YYYY-MM-DD and the terminating NUL.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// One unit's certificate and where its files go.
struct UnitCertificate {
  std::string file;
  CertificateReport report;
  std::string pdf, csv, dcc;
  CertificateOptions options;            // as the report was built, to build it again with its number
  std::optional<UnitInRecord> inRecord;  // when the number comes from the record
  std::string pdfBytes;
};

// The placeholder a report is checked with until its number is taken from the record.
constexpr const char* kNumberFromRecord = "(from the record)";

// The files of each unit in `folder`, named after its serial ("UUT-4711.pdf", ".csv", ".xml"); a
// unit without a serial, or sharing it with another, is named after its temperature-data file.
void nameOutputs(const std::string& folder, std::vector<UnitCertificate>& units) {
  const std::filesystem::path dir(folder);
  std::vector<std::string> names;
  // Serials are converted from Latin-1 to UTF-8 and made fit for a file name before they are
  // compared.
  for (const UnitCertificate& unit : units) names.push_back(cleanFileNamePart(latin1ToUtf8(unit.report.details.unitSerial)));
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A name held by more than one unit sends every holder to its file stem. Two units whose
    // serial is "0815" therefore both fall back.
    const bool shared = std::count(names.begin(), names.end(), names[i]) > 1;
    // A name that is empty or made only of blanks and dots cannot serve as a file name.
    const std::string base = names[i].find_first_not_of(" .") == std::string::npos || shared
                                 ? std::filesystem::path(units[i].file).stem().string()
                                 : names[i];
    units[i].pdf = (dir / (base + ".pdf")).string();
    units[i].csv = (dir / (base + ".csv")).string();
    units[i].dcc = (dir / (base + ".xml")).string();
  }
}

}  // namespace

int runCertificate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CertificateRequest request;
  // -1 leaves the usage message to the caller.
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
      // 1 when the file cannot be read, 2 when its content is refused.
      return budget.readable ? 2 : 1;
    }
    options.budget = budget.budgetFile;
    options.budgetFileName = *request.budget;
  }

  // The laboratory: the file named, else the program folder's "laboratory.txt" when there is one.
  const std::string labPath = request.lab ? *request.lab : readPath(kLaboratoryFileName);
  // A --lab file must load; the default file is used only when it exists.
  if (request.lab || std::filesystem::exists(labPath)) {
    const LaboratoryLoad lab = LoadLaboratoryFile(labPath);
    if (!lab.ok) {
      err << lead << lab.message << '\n';
      return lab.readable ? 2 : 1;
    }
    options.issue.laboratory = lab.laboratory;
  }
  options.issue.customer = {request.customer.value_or(""), request.customerAddress.value_or(""),
                            request.customerEmail.value_or("")};
  options.issue.received = request.received.value_or("");
  options.issue.maker = request.maker.value_or("");
  options.issue.issued = todayText();
  options.issue.signer = request.signer.value_or("");
  options.issue.role = request.role.value_or("");
  options.issue.draft = request.draft;
  options.limits = request.limits;
  // Without --rule the decision rule is Simple.
  options.rule = request.rule.value_or(DecisionRule::Simple);

  // Declared before `record`, so it is destroyed after it and the driver plugins outlive the
  // connection.
  std::unique_ptr<QGuiApplication> recordGui;  // the SQL drivers are plugins, loaded through the application
  std::unique_ptr<RecordConnection> record;
  std::string pattern;
  // The record is used only for a final certificate without --number, and only when a record is
  // named.
  if (!request.draft && !request.number && CertificatesUseRecord(request.record)) {
    pattern = options.issue.laboratory ? options.issue.laboratory->pattern : std::string();
    std::string problem;
    if (pattern.empty()) {
      err << lead << "the laboratory file gives no pattern= for certificate numbers from the record (or give --number)\n";
      return 2;
    }
    // The pattern is trial-formatted, so that a pattern that cannot format is refused before the
    // record is opened.
    if (!FormatCertificateNumber(pattern, 2000, 1, &problem)) {
      err << lead << problem << '\n';
      return 2;
    }
    recordGui = headlessGui();
    record = openRecordFor("certificate", request.record, out, err);
    // A null connection ends the run with 1.
    if (!record) return 1;
  }

  // Every unit's certificate is made and checked before anything is written: one that cannot be
  // made stops them all.
  std::vector<UnitCertificate> units;
  for (std::size_t u = 0; u < request.files.size(); ++u) {
    const std::string& name = request.files[u];
    // A per-unit copy, so the traceability text written into its budget stays with this unit only.
    CertificateOptions unitOptions = options;
    // Units of one call share the number given, each with its place: "2026-0042-1", "-2" ...
    unitOptions.issue.number = request.number ? *request.number + (request.files.size() > 1 ? "-" + std::to_string(u + 1) : "")
                                              : std::string(record ? kNumberFromRecord : "");
    const CtdFile file = CtdFile::open(name);
    if (!file.readable()) {
      err << lead << file.problem() << '\n';
      return 1;
    }
    if (refusedAsNoTemperatureData(file, name, "vantrel-cli certificate", err)) return 1;
    std::optional<UnitInRecord> inRecord;
    if (record) {
      std::string refusal;
      // This call already records the calibration, so a later unit's refusal leaves earlier
      // calibrations in the record but no number taken.
      inRecord = UnitFromRecord(*record, name, refusal);
      if (!inRecord) {
        err << lead << (request.files.size() > 1 ? name + ": " : std::string()) << "no certificate: " << refusal << '\n';
        return 2;
      }
      // Traceability as the record keeps the reference standard's own certificate.
      if (unitOptions.budget && !inRecord->standardCertificate.empty())
        unitOptions.budget->referenceCertificate = inRecord->standardCertificate;
    }
    // Output paths are set after the loop, and the PDF bytes after rendering.
    UnitCertificate unit{name, BuildCertificate(file, unitOptions), {}, {}, {}, unitOptions, inRecord, {}};
    const CertificateReport& report = unit.report;
    if (!report.readable) {
      // Without notes, an unreadable report is taken to hold no test point.
      err << lead << (report.notes.empty() ? name + " holds no test point" : report.notes.front()) << '\n';
      return 1;
    }
    const std::string of = request.files.size() > 1 ? name + ": " : std::string();
    for (const CertificateFit& fit : report.fits)
      if (!fit.fit.ok) {
        err << lead << of << "the " << fit.title << " fit cannot be made: " << fit.fit.message << '\n';
        return 2;
      }
    if (report.resultCount() == 0) {
      err << lead << "no test point of " << name << " is a calibration result\n";
      return 2;
    }
    if (!report.refusals.empty()) {
      for (const std::string& why : report.refusals) err << lead << of << "no certificate: " << why << '\n';
      return 2;
    }
    // Missing items are tolerated only in a draft, which leaves them blank.
    if (!report.missing.empty() && !request.draft) {
      for (const std::string& item : report.missing) err << lead << of << "no certificate: it lacks " << item << '\n';
      err << lead << "give them, or --draft for a draft that leaves them blank\n";
      return 2;
    }
    units.push_back(std::move(unit));
  }
  // Names under --out-dir exist only now, so the overwrite check is repeated here against the
  // temperature-data files.
  if (request.outDir) {
    nameOutputs(*request.outDir, units);
    for (const UnitCertificate& unit : units)
      for (const std::string* output : {&unit.pdf, &unit.csv, &unit.dcc})
        for (const std::string& input : request.files)
          if (sameFileOnDisk(*output, input)) {
            err << lead << *output << " is an input of the certificate; choose another --out-dir\n";
            return 2;
          }
  } else {
    // parse guarantees exactly one file and a --pdf when there is no --out-dir.
    units[0].pdf = *request.pdf;
    units[0].csv = request.csv.value_or("");
    units[0].dcc = request.dcc.value_or("");
  }

  if (record) {
    // Every unit can be certified: only now are numbers taken, so none is spent on a refusal.
    const std::string signer = Authorisation(options.issue).first;
    for (UnitCertificate& unit : units) {
      std::string problem;
      // Numbers are drawn unit by unit. A failure part-way leaves the earlier units numbered, but
      // no file is written.
      if (!IssueCertificateNumber(*record, unit.inRecord->calibrationId, pattern, options.issue.issued, signer,
                                  unit.inRecord->number, problem)) {
        err << lead << problem << '\n';
        return 1;
      }
      if (!options.issue.customer.name.empty() &&
          !SetUnitOwner(*record, unit.inRecord->calibrationId, options.issue.customer.name, problem)) {
        err << lead << problem << '\n';
        return 1;
      }
      unit.options.issue.number = unit.inRecord->number.number;
      // The first build carried the placeholder, so the file is reopened and the report is rebuilt
      // with the real number.
      unit.report = BuildCertificate(CtdFile::open(unit.file), unit.options);
      // The supersedes note is appended after the build, so a rebuild would lose it.
      if (!unit.inRecord->number.supersedes.empty())
        unit.report.notes.push_back("This certificate supersedes certificate " + unit.inRecord->number.supersedes + ".");
      // The fits stored are those of the rebuilt, numbered report.
      for (const CertificateFit& fit : unit.report.fits)
        if (!RecordFit(*record, unit.inRecord->calibrationId, fit.title, fit.fit, problem)) {
          err << lead << problem << '\n';
          return 1;
        }
    }
  }

  // Held until the function returns, as long as PDFs are rendered.
  const auto gui = headlessGui();
  std::string error;
  // Every file of every unit is written together, or none is.
  std::vector<FileToWrite> files;
  for (UnitCertificate& unit : units) {
    const std::optional<std::string> pdf = certificatePdfBytes(unit.report, &error);
    if (!pdf) {
      err << lead << error << '\n';
      return 1;
    }
    files.push_back({unit.pdf, *pdf});
    // The bytes are kept for the DCC document and for the hash stored after writing.
    unit.pdfBytes = *pdf;
    if (!unit.csv.empty()) files.push_back({unit.csv, CertificateCsv(unit.report)});
    if (!unit.dcc.empty())
      files.push_back({unit.dcc, DccXml(unit.report, *pdf, std::filesystem::path(unit.pdf).filename().string(), VANTREL_VERSION)});
  }
  // On failure, nothing has been written, by the rule stated above.
  if (!writeFilesAtomically(files, &error)) {
    err << lead << error << '\n';
    return 1;
  }
  // Files are on disk by now. A hash that cannot be stored only sets the exit code to 1, and every
  // unit's lines are still printed.
  int code = 0;
  for (const UnitCertificate& unit : units) {
    std::string problem;
    if (unit.inRecord &&
        !SetCertificatePdfHash(*record, unit.inRecord->number.certificateId, Sha256Hex(unit.pdfBytes), problem)) {
      err << lead << "the PDF's hash is not in the record: " << problem << '\n';
      code = 1;
    }
    // A draft prints DRAFT in place of its number.
    out << "certificate\t" << (request.draft ? std::string("DRAFT") : unit.report.number) << '\n';
    if (unit.inRecord && !unit.inRecord->number.supersedes.empty())
      out << "supersedes\t" << unit.inRecord->number.supersedes << '\n';
    out << "pdf\t" << unit.pdf << '\n';
    if (!unit.csv.empty()) out << "csv\t" << unit.csv << '\n';
    if (!unit.dcc.empty()) out << "dcc\t" << unit.dcc << '\n';
    for (const std::string& note : unit.report.notes) out << "note\t" << note << '\n';
  }
  return code;
}

// The command as run from main, on the process's standard streams.
int runCertificateCommand(const std::vector<std::string>& args) { return runCertificate(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
