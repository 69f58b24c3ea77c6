/*
 * Turns one temperature-data file into a CalibrationEntry. ReadCalibrationFile opens it through
 * CtdFile and checks that every record names the same unit, then passes the records and the file's
 * bytes to CalibrationFromRecords. That function takes the unit and standard fields from the first
 * record, builds one PointEntry per record through pointOf, sets the start and end from the
 * earliest and latest time stamp, and hashes the bytes. RecordNumber and IsoTimeOfStamp convert
 * the records' number texts and day stamps along the way.
 */
#include "record/calibration_entry.h"

#include <QCryptographicHash>
#include <QString>
#include <QSysInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/file_io.h"
#include "base/utf8_text.h"
#include "datalogger/datalogger.h"
#include "viewer/ctd_file.h"
#include "viewer/test_point_outcome.h"

namespace vantrel {

namespace {

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

namespace {

// LOGNAME is tried before USER, and a variable that is set but empty counts as unset; without
// either the operator is "".
std::string operatorName() {
  for (const char* name : {"LOGNAME", "USER"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "";
}

// The spread of the unit's readings the mean was taken over: their sample standard deviation.
std::optional<double> spreadOf(const ChannelRecord& record) {
  // Only readings that parse as numbers count, so a point with 3 readings of which one is text
  // gives a spread over 2. With fewer than 2 numbers no spread exists. Example: 1, 2, 3 have mean
  // 2 and squared deviations summing to 2, so the result is sqrt(2/2) = 1.
  const int count = recordedReadingCount(record);
  std::vector<double> values;
  for (int i = 0; i < count && i < ChannelRecord::kEntries; ++i)
    if (const auto v = RecordNumber(record.channelValues[static_cast<std::size_t>(i)])) values.push_back(*v);
  if (values.size() < 2) return std::nullopt;
  double mean = 0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  double sum = 0;
  for (double v : values) sum += (v - mean) * (v - mean);
  return std::sqrt(sum / static_cast<double>(values.size() - 1));
}

PointEntry pointOf(const ChannelRecord& record) {
  PointEntry point;
  point.setpoint = RecordNumber(record.setpoints[0]);
  point.referenceMean = RecordNumber(record.referenceMeans[0]);
  point.unitMean = RecordNumber(record.channelMeans[0]);
  const PointOutcome outcome = pointOutcome(record);
  // The error is unit mean minus reference mean, set only for a point that is a result and whose
  // two means both parse.
  const bool result = outcome != PointOutcome::Skipped && outcome != PointOutcome::NoReadings;
  if (result && point.referenceMean && point.unitMean) point.error = *point.unitMean - *point.referenceMean;
  point.spread = spreadOf(record);
  // A skipped point carries the record's own reason text instead of an outcome name, and both are
  // converted from Latin-1.
  point.result = latin1ToUtf8(outcome == PointOutcome::Skipped ? NotAResultText(record) : outcomeName(outcome));
  return point;
}

std::string settingsOf(const ChannelRecord& record) {
  std::string settings;
  // The settings are joined with a tab between them and none at either end.
  for (std::size_t i = 0; i < record.testSettings.size(); ++i) settings += (i ? "\t" : "") + record.testSettings[i];
  return settings;
}

}  // namespace

std::optional<double> RecordNumber(const std::string& text) {
  // An empty text, or one longer than 40 characters, is refused before any parsing.
  if (text.empty() || text.size() > 40) return std::nullopt;
  std::string copy = text;
  // A decimal comma becomes a point, so "25,011" and "25.011" both give 25.011.
  for (char& c : copy)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must be consumed, so "25.0 C" is refused, as are infinities, NaN and magnitudes
  // above 1e12.
  if (end == copy.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e12) return std::nullopt;
  return value;
}

std::string IsoTimeOfStamp(double days) {
  // A non-finite, negative or out-of-range stamp gives the time of day 0 rather than a date
  // outside four-digit years.
  if (!std::isfinite(days) || days < 0 || days > 2958465) return "1899-12-30T00:00:00";
  const long long seconds = std::llround(days * 86400.0);
  long long day = seconds / 86400 - 25569;  // days since 1970-01-01
  const long long rest = seconds % 86400;
  // Civil date from a day number (proleptic Gregorian).
  day += 719468;
  // Here day counts from the shifted base, and the adjustment makes the division round down for
  // negative day numbers, that is, stamps before 1970. Worked example: 25569.5 gives 0 days and
  // 43200 s after 1970, then era 4, doe 135080, yoe 369, doy 306 and mp 10. That yields d 1, m 1
  // and y 1970, so the text is 1970-01-01T12:00:00.
  const long long era = (day >= 0 ? day : day - 146096) / 146097;
  const long long doe = day - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", y, m, d, rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

CalibrationEntry CalibrationFromRecords(const std::vector<ChannelRecord>& records, const std::string& fileName,
                                        const std::string& fileBytes) {
  CalibrationEntry entry;
  // Without records the entry stays default: all texts empty and no points.
  if (records.empty()) return entry;
  const ChannelRecord& first = records.front();
  // Record texts are Latin-1; the record holds Unicode, as every command and window shows it.
  entry.unitSerial = latin1ToUtf8(first.unitSerial);
  entry.unitModel = latin1ToUtf8(first.unitDetails[0]);
  const auto& types = DeviceTypeNames();
  // A device type index outside DeviceTypeNames() leaves deviceType empty. The owner is never set
  // here.
  if (first.deviceType >= 0 && static_cast<std::size_t>(first.deviceType) < types.size())
    entry.deviceType = types[static_cast<std::size_t>(first.deviceType)];
  entry.standardSerial = latin1ToUtf8(first.referenceSerial);
  entry.bench = QSysInfo::machineHostName().toStdString();
  entry.operatorName = operatorName();
  double start = first.timeStamp, end = first.timeStamp;
  // The records need not be in time order: start and end are the minimum and maximum stamp over
  // all of them.
  for (const ChannelRecord& record : records) {
    start = std::min(start, record.timeStamp);
    end = std::max(end, record.timeStamp);
    entry.points.push_back(pointOf(record));
  }
  entry.started = IsoTimeOfStamp(start);
  entry.ended = IsoTimeOfStamp(end);
  entry.settings = latin1ToUtf8(settingsOf(first));
  entry.fileName = fileName;
  entry.fileHash = Sha256Hex(fileBytes);
  return entry;
}

CalibrationRead ReadCalibrationFile(const std::string& fileName) {
  const CtdFile file = CtdFile::open(fileName);
  if (!file.readable() || !file.problem().empty())
    return {std::nullopt, file.problem().empty() ? fileName + " cannot be read" : file.problem()};
  if (file.recordCount() == 0) return {std::nullopt, fileName + " holds no test point"};
  std::vector<ChannelRecord> records;
  for (std::size_t k = 0; k < file.recordCount(); ++k) {
    auto record = file.record(k);
    if (!record) return {std::nullopt, fileName + " could not be read to its end"};
    // Unit identity is the serial together with the first unit detail, both compared as raw record
    // text against the first record.
    if (!records.empty() && (record->unitSerial != records.front().unitSerial ||
                             record->unitDetails[0] != records.front().unitDetails[0]))
      return {std::nullopt, fileName + " names more than one unit (" + records.front().unitSerial + ", " +
                                record->unitSerial + "); it is not one calibration"};
    records.push_back(std::move(*record));
  }
  // This check comes after the loop, so all records already share the first one's empty serial;
  // that is what makes the file no unit's calibration rather than a failure.
  if (records.front().unitSerial.empty()) return {std::nullopt, fileName + " names no unit serial number", true};
  // The hash is taken over the whole file as read here, capped at kMaxCtdFileSize.
  const auto bytes = readWholeFile(fileName, kMaxCtdFileSize);
  if (!bytes) return {std::nullopt, fileName + " cannot be read"};
  return {CalibrationFromRecords(records, fileName, *bytes), {}};
}

}  // namespace vantrel
