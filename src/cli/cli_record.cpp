/*
 * Runs "record add", "record list" and "record sync" against a calibration record opened through
 * openRecordFor, with an optional --record. add and sync give file lists to RecordFiles and print
 * its report through printReport; list prints one tab-separated line per calibration. runRecord
 * creates a QCoreApplication only when none exists yet, and runRecordCommand binds it to the
 * standard streams.
 */
#include "cli/cli_record.h"

#include <QCoreApplication>
#include <iostream>
#include <optional>

#include "cli/cli_arguments.h"
#include "cli/record_access.h"
#include "record/calibration_store.h"
#include "record/finished_test_recording.h"
#include "record/pending_records.h"

namespace vantrel::cli {

namespace {

int printReport(const RecordingReport& report, std::ostream& out, std::ostream& err, const std::string& command) {
  for (const std::string& line : report.lines) {
    // rfind at position 0 is a starts-with test for "not ".
    if (line.rfind("not ", 0) == 0) {
      // "not recorded<TAB>FILE<TAB>WHY", "not a calibration<TAB>...": the reason goes with the error stream.
      const auto tab = line.find('\t'), why = line.find('\t', tab + 1);
      err << "vantrel-cli " << command << ": " << line.substr(tab + 1, why - tab - 1) << ' ' << line.substr(0, tab) << ": "
          << line.substr(why + 1) << '\n';
    } else {
      out << line << '\n';
    }
  }
  // The problem is printed only when the report is incomplete and printed no line at all.
  if (!report.complete && !report.problem.empty() && report.lines.empty())
    err << "vantrel-cli " << command << ": " << report.problem << '\n';
  return report.complete ? 0 : 1;
}

int add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The words after the sub-command, up to the first option, are the files to record; the options
  // follow them.
  const SplitWords words = splitAtFirstOption(args, 1);
  if (words.positional.empty()) return -1;
  const auto options = CommandOptions::parse(words.options, 0, {{"--record"}});
  if (!options) return -1;
  auto record = openRecordFor("record add", options->value("--record"), out, err);
  if (!record) return 1;
  // An empty list path, unlike sync's, gives RecordFiles no pending list to work on.
  const RecordingReport report = RecordFiles(*record, words.positional, "");
  const int code = printReport(report, out, err, "record add");
  // A file named to be recorded that is no calibration was not recorded: the work was not done.
  return code ? code : report.notCalibrations ? 1 : 0;
}

int list(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = CommandOptions::parse(args, 1, {{"--unit"}, {"--record"}});
  if (!options) return -1;
  auto record = openRecordFor("record list", options->value("--record"), out, err);
  if (!record) return 1;
  std::vector<CalibrationLine> lines;
  std::string problem;
  // The unit filter is passed as given, possibly absent; a failed listing prints its problem and
  // exits 1.
  if (!ListCalibrations(*record, options->value("--unit"), lines, problem)) {
    err << "vantrel-cli record list: " << problem << '\n';
    return 1;
  }
  for (const CalibrationLine& l : lines)
    out << "calibration\t" << l.id << '\t' << l.date << '\t' << l.unitSerial << '\t' << l.unitModel << '\t'
        << l.standardSerial << '\t' << l.fileName << '\n';
  return 0;
}

int sync(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto options = CommandOptions::parse(args, 1, {{"--record"}});
  if (!options) return -1;
  auto record = openRecordFor("record sync", options->value("--record"), out, err);
  if (!record) return 1;
  const std::string listPath = PendingRecordsPath();
  const std::vector<std::string> pending = PendingRecords(listPath);
  const int code = printReport(RecordFiles(*record, pending, listPath), out, err, "record sync");
  // The pending list is read again after recording, so the count shows what is left in the file.
  out << "left to record\t" << PendingRecords(listPath).size() << '\n';
  return code;
}

}  // namespace

int runRecord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return -1;
  int argc = 1;
  char name[] = "vantrel-cli";
  char* argv[] = {name, nullptr};
  // The SQL drivers are plugins, loaded through the application object.
  std::optional<QCoreApplication> app;
  // The application object lives in the optional until runRecord returns; an application that
  // already exists is reused.
  if (!QCoreApplication::instance()) app.emplace(argc, argv);
  // Any other sub-command falls through to -1.
  if (args[0] == "add") return add(args, out, err);
  if (args[0] == "list") return list(args, out, err);
  if (args[0] == "sync") return sync(args, out, err);
  return -1;
}

int runRecordCommand(const std::vector<std::string>& args) { return runRecord(args, std::cout, std::cerr); }

}  // namespace vantrel::cli
