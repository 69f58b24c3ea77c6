#pragma once
// What the record keeps of one calibration: a temperature-data file (".ctd", one channel of one
// test run) read into the unit, its reference standard, the run's times and settings and each
// test point. The file stays the primary record; its name and SHA-256 hash go with the entry so
// that the database and the file can be checked against each other, and so that the same file
// recorded twice is found to be one calibration.
#include <optional>
#include <string>
#include <vector>

#include "datalogger/channel_record.h"

namespace vantrel {

struct PointEntry {
  std::optional<double> setpoint, referenceMean, unitMean, error, spread;
  std::string result;  // "Passed", "Failed on spread", ... or why the point is no result
};

struct CalibrationEntry {
  std::string unitSerial, unitModel, deviceType, owner;
  std::string standardSerial;
  std::string bench, operatorName;
  std::string started, ended;  // YYYY-MM-DDTHH:MM:SS
  std::string settings;        // the test settings, tab-separated
  std::string fileName, fileHash;
  std::vector<PointEntry> points;
};

struct CalibrationRead {
  std::optional<CalibrationEntry> entry;
  std::string problem;  // naming the file
  // A whole file whose records name no unit serial (the set-point or the reference channel of a
  // run): it is no calibration of a unit.
  bool noUnit = false;
};

// Reads `fileName` whole. Refused: an unreadable file, a torn one (a record is still being
// written or was cut), a file without test points or one whose records name different units.
CalibrationRead ReadCalibrationFile(const std::string& fileName);

// The entry of records already read (tests and the benchmark build these by hand). `fileBytes`
// gives the hash.
CalibrationEntry CalibrationFromRecords(const std::vector<ChannelRecord>& records, const std::string& fileName,
                                        const std::string& fileBytes);

// The SHA-256 hash of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);
// A record's time stamp (days since 1899-12-30) as YYYY-MM-DDTHH:MM:SS.
std::string IsoTimeOfStamp(double days);
// A record's number text ("25.011", "25,011") as a number; nothing for text or an invalid mark.
std::optional<double> RecordNumber(const std::string& text);

}  // namespace vantrel
