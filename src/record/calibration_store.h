#pragma once
// Calibrations in the record: one transaction each, so a calibration is there with every point
// or not at all; the same file (by its hash) is one calibration however often it is recorded.
#include <optional>
#include <string>
#include <vector>

#include "record/calibration_entry.h"
#include "record/record_connection.h"

namespace vantrel {

enum class RecordOutcome { Recorded, AlreadyRecorded, Failed };

struct RecordResult {
  RecordOutcome outcome = RecordOutcome::Failed;
  long long calibrationId = 0;
  std::string problem;
};

// `dueOverride`: the service-mode override of an overdue reference standard, kept with the
// calibration ("" when none was needed).
RecordResult RecordCalibration(RecordConnection& record, const CalibrationEntry& entry,
                               const std::string& dueOverride = "");

struct CalibrationLine {
  long long id = 0;
  std::string date;  // YYYY-MM-DD of the start
  std::string unitSerial, unitModel, standardSerial, fileName;
};

// Every calibration, or those of one unit serial, in date order.
bool ListCalibrations(RecordConnection& record, const std::optional<std::string>& unitSerial,
                      std::vector<CalibrationLine>& lines, std::string& problem);

// The calibration recorded from a file with this hash.
std::optional<long long> CalibrationOfHash(RecordConnection& record, const std::string& hash, std::string& problem);

// Calibrations whose stored points are not as many as the calibration says: none, in a record
// that was never written half-way.
bool IncompleteCalibrations(RecordConnection& record, std::vector<long long>& ids, std::string& problem);

}  // namespace vantrel
