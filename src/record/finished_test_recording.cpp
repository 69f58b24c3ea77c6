#include "record/finished_test_recording.h"

#include <filesystem>

#include "record/calibration_store.h"
#include "record/pending_records.h"
#include "record/record_connection.h"

namespace vantrel {

RecordingReport RecordFiles(RecordConnection& record, const std::vector<std::string>& files,
                            const std::string& pendingList, const std::string& dueOverride) {
  RecordingReport report;
  report.complete = true;
  std::vector<std::string> done;
  auto fail = [&](const std::string& file, const std::string& why) {
    report.lines.push_back("not recorded\t" + file + "\t" + why);
    if (report.problem.empty()) report.problem = why;
    report.complete = false;
  };
  std::vector<std::string> gone;
  for (const std::string& file : files) {
    std::error_code ec;
    if (!pendingList.empty() && !std::filesystem::exists(file, ec) && !ec) {
      // A listed file that was deleted can never be recorded: said once, then off the list.
      fail(file, file + " no longer exists; it is taken off the list of files still to record");
      gone.push_back(file);
      continue;
    }
    const CalibrationRead read = ReadCalibrationFile(file);
    if (read.noUnit) {
      // Nothing to wait for: the file will never name a unit.
      report.lines.push_back("not a calibration\t" + file + "\t" + read.problem);
      ++report.notCalibrations;
      done.push_back(file);
      continue;
    }
    if (!read.entry) {
      fail(file, read.problem);
      continue;
    }
    const RecordResult result = RecordCalibration(record, *read.entry, dueOverride);
    if (result.outcome == RecordOutcome::Failed) {
      fail(file, result.problem);
      continue;
    }
    report.lines.push_back((result.outcome == RecordOutcome::Recorded ? "recorded\t" : "already recorded\t") + file);
    done.push_back(file);
  }
  std::string problem;
  done.insert(done.end(), gone.begin(), gone.end());
  if (!pendingList.empty() && !done.empty() && !RemovePendingRecords(pendingList, done, problem)) {
    // Still listed: the next sync finds them already recorded, nothing is lost or doubled.
    if (report.problem.empty()) report.problem = problem;
  }
  return report;
}

RecordingReport RecordFinishedTest(const RecordLocation& location, const std::vector<std::string>& files,
                                   const std::string& pendingList, const std::string& dueOverride) {
  RecordingReport report;
  if (!AddPendingRecords(pendingList, files, report.problem)) {
    // Without the list the record is still tried; only a failure would then go unremembered.
  }
  std::string problem;
  auto record = RecordConnection::open(location, problem);
  if (!record) {
    report.problem = problem + "; the files stay listed for \"vantrel-cli record sync\"";
    for (const std::string& file : files) report.lines.push_back("not recorded\t" + file + "\t" + problem);
    return report;
  }
  return RecordFiles(*record, files, pendingList, dueOverride);
}

}  // namespace vantrel
