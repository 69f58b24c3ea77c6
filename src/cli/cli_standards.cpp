/*
 * Runs the "standards" command: with "add" as the first argument it checks a reference standard's
 * certificate from the options and stores it in the record; with anything else it lists the
 * record's standards, one tab-separated line each with a due state worked out against today.
 * runStandards sets up a Qt core application only when none exists and then dispatches, and
 * runStandardsCommand binds it to std::cout and std::cerr. Both paths return -1 when the arguments
 * fit no usage line, 1 when the record cannot be opened or refuses the request, and bad option
 * values throw ArgumentError.
 */
#include "cli/cli_standards.h"

#include <QCoreApplication>
#include <iostream>
#include <optional>

#include "calibration/certificate_issue.h"
#include "cli/cli_arguments.h"
#include "cli/record_access.h"
#include "record/reference_standards.h"

namespace vantrel::cli {

namespace {

// Gives back the text IsoDate yields for a valid date; anything else throws with the option named,
// e.g. "--due soon is not a date YYYY-MM-DD".
std::string dateArgument(const std::string& option, const std::string& text) {
  const auto date = IsoDate(text);
  if (!date) throw ArgumentError(option + " " + text + " is not a date YYYY-MM-DD");
  return *date;
}

int add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // args[0] is "add" and args[1] must be the serial; a missing serial or an option in its place
  // ("add --model X") fits no usage line. rfind("--", 0) == 0 is a prefix test.
  if (args.size() < 2 || args[1].rfind("--", 0) == 0) return -1;
  const auto options =
      CommandOptions::parse(args, 2, {{"--model"}, {"--certificate"}, {"--issued"}, {"--due"}, {"--lab"},
                                      {"--uncertainty"}, {"--coeffs"}, {"--record"}});
  if (!options) return -1;
  // These four options are required; lab, uncertainty and coefficients file are optional and stay
  // empty text when not given.
  for (const char* needed : {"--model", "--certificate", "--issued", "--due"})
    if (!options->has(needed)) throw ArgumentError(std::string("standards add needs ") + needed);
  StandardCertificate c;
  c.serial = args[1];
  c.model = *options->value("--model");
  c.number = *options->value("--certificate");
  c.issued = dateArgument("--issued", *options->value("--issued"));
  c.due = dateArgument("--due", *options->value("--due"));
  c.lab = options->value("--lab").value_or("");
  // As the standard's certificate states them, e.g. "-50 to 200 C: U = 0.020 C, k = 2".
  c.uncertainty = options->value("--uncertainty").value_or("");
  // The reference coefficients the standard is used with; kept as the path given.
  c.coefficientsFile = options->value("--coeffs").value_or("");
  if (c.serial.empty() || c.number.empty()) throw ArgumentError("the serial and the certificate number must not be empty");
  // Compares the date texts as strings; fixed-width YYYY-MM-DD text sorts in date order, and equal
  // dates pass.
  if (c.due < c.issued) throw ArgumentError("--due " + c.due + " is before --issued " + c.issued);
  // The record is opened only after every argument check, so a bad argument never touches it.
  auto record = openRecordFor("standards add", options->value("--record"), out, err);
  if (!record) return 1;
  std::string problem;
  if (!AddStandardCertificate(*record, c, problem)) {
    err << "vantrel-cli standards add: " << problem << '\n';
    return 1;
  }
  // Echoes the stored certificate in the same columns as the listing, with its due state against
  // today.
  out << "standard\t" << c.serial << '\t' << c.model << '\t' << c.number << '\t' << c.due << '\t'
      << DueStateText(DueStateOn(c.due, TodayText())) << '\n';
  return 0;
}

int list(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = CommandOptions::parse(args, 0, {{"--record"}});
  if (!options) return -1;
  auto record = openRecordFor("standards", options->value("--record"), out, err);
  if (!record) return 1;
  std::vector<StandardLine> lines;
  std::string problem;
  // ListStandards fills lines, one per standard, with each state already worked out against the
  // given day.
  if (!ListStandards(*record, TodayText(), lines, problem)) {
    err << "vantrel-cli standards: " << problem << '\n';
    return 1;
  }
  for (const StandardLine& l : lines)
    out << "standard\t" << l.serial << '\t' << l.model << '\t' << l.number << '\t' << l.due << '\t'
        << DueStateText(l.state) << '\n';
  return 0;
}

}  // namespace

int runStandards(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int argc = 1;
  char name[] = "vantrel-cli";
  char* argv[] = {name, nullptr};
  std::optional<QCoreApplication> app;
  // An application that is already running is reused rather than duplicated; the optional owns and
  // destroys only the one made here.
  if (!QCoreApplication::instance()) app.emplace(argc, argv);
  // Any other first word goes to list, which parses every argument from index 0.
  if (!args.empty() && args[0] == "add") return add(args, out, err);
  return list(args, out, err);
}

int runStandardsCommand(const std::vector<std::string>& args) { return runStandards(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
