/*
 * Records a unit's calibration in the lab's record and vets its reference standard before any
 * certificate number is drawn. CertificatesUseRecord decides whether the record is used at all.
 * UnitFromRecord reads the calibration file, records it, and checks the named standard on the
 * calibration day. It returns the calibration's id and the standard's certificate text, and leaves
 * the number for its caller to fill.
 */
#include "cli/certificate_numbering.h"

#include <filesystem>

#include "base/program_folder.h"
#include "record/calibration_store.h"
#include "record/record_location.h"
#include "record/reference_standards.h"

namespace vantrel::cli {

bool CertificatesUseRecord(const std::optional<std::string>& spec) {
  std::error_code ec;
  // The error code is swallowed, so a settings file that cannot be checked counts as absent.
  return spec || std::filesystem::exists(readPath(kRecordSettingFile), ec);
}

std::optional<UnitInRecord> UnitFromRecord(RecordConnection& record, const std::string& file, std::string& refusal) {
  const CalibrationRead read = ReadCalibrationFile(file);
  if (!read.entry) {
    refusal = read.problem;
    return std::nullopt;
  }
  const RecordResult recorded = RecordCalibration(record, *read.entry);
  if (recorded.outcome == RecordOutcome::Failed) {
    refusal = recorded.problem;
    return std::nullopt;
  }
  UnitInRecord unit;
  unit.calibrationId = recorded.calibrationId;
  // The first ten characters of the start stamp are the day the standard had to be valid on.
  const std::string day = read.entry->started.substr(0, 10);
  std::optional<StandardLine> standard;
  // A file naming no standard skips the lookup, which leaves the traceability text empty. A failed
  // lookup has already filled `refusal`.
  if (!read.entry->standardSerial.empty() && !StandardOn(record, read.entry->standardSerial, day, standard, refusal))
    return std::nullopt;
  if (standard) {
    if (standard->state == DueState::Overdue) {
      refusal = "the reference standard " + read.entry->standardSerial + " was overdue on the calibration date " + day +
                " (its certificate " + standard->number + " was due on " + standard->due + ")";
      return std::nullopt;
    }
    unit.standardCertificate = standard->number + (standard->lab.empty() ? "" : ", " + standard->lab) + ", issued " +
                               standard->issued + ", due " + standard->due;
  }
  return unit;
}

}  // namespace vantrel::cli
