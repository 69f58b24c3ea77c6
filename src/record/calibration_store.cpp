/*
 * Writes calibrations, their unit and their points to the record's SQL database and reads them
 * back. RecordCalibration runs one inTransaction callback that first finds or adds the unit
 * through unitId, then inserts the calibration keyed by file hash, then its numbered points. The
 * listing and lookup functions run single queries through RecordConnection::run and append or
 * return what they find.
 */
#include "record/calibration_store.h"

#include <QDateTime>
#include <QSqlQuery>

namespace vantrel {

namespace {

QVariant number(const std::optional<double>& value) {
  // An absent value becomes a null of type double, so the column gets SQL NULL rather than 0.
  return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QVariant text(const std::string& value) { return QString::fromStdString(value); }

// The recording time is the current UTC time in ISO form, separate from the run's own start and
// end.
std::string nowText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

bool unitId(RecordConnection& record, const CalibrationEntry& entry, long long& id, std::string& problem) {
  QSqlQuery query;
  // Another bench may add the same unit at the same moment: the insert then does nothing and the
  // select finds that bench's row.
  if (!record.run(query,
                  "INSERT INTO units (serial, model, device_type, owner) VALUES (?, ?, ?, ?)"
                  " ON CONFLICT (serial, model) DO NOTHING",
                  {text(entry.unitSerial), text(entry.unitModel), text(entry.deviceType), text(entry.owner)}, problem))
    return false;
  // The unit is keyed by serial and model together; owner, model and device type given later for
  // an existing unit do not change its row.
  if (!record.run(query, "SELECT id FROM units WHERE serial = ? AND model = ?",
                  {text(entry.unitSerial), text(entry.unitModel)}, problem))
    return false;
  // After a successful insert-or-nothing the select should find a row; if it does not, the caller
  // gets a failure naming the serial.
  if (!query.next()) {
    problem = record.failure("the unit " + entry.unitSerial + " was not stored");
    return false;
  }
  id = query.value(0).toLongLong();
  return true;
}

}  // namespace

RecordResult RecordCalibration(RecordConnection& record, const CalibrationEntry& entry, const std::string& dueOverride) {
  RecordResult result;
  std::string problem;
  const bool done = record.inTransaction(
      [&](std::string& why) {
        long long unit = 0;
        if (!unitId(record, entry, unit, why)) return false;
        QSqlQuery query;
        if (!record.run(query,
                        "INSERT INTO calibrations (unit_id, standard_serial, bench, operator, started, ended, settings,"
                        " file_name, file_hash, point_count, recorded_at, due_override)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (file_hash) DO NOTHING RETURNING id",
                        {unit, text(entry.standardSerial), text(entry.bench), text(entry.operatorName),
                         text(entry.started), text(entry.ended), text(entry.settings), text(entry.fileName),
                         text(entry.fileHash), static_cast<int>(entry.points.size()), text(nowText()),
                         text(dueOverride)},
                        why))
          return false;
        // RETURNING gives no row when the file hash is already stored. The existing calibration's
        // id is then looked up, or 0 if it cannot be found. The callback still returns true, so
        // the outcome is AlreadyRecorded and no points are written.
        if (!query.next()) {
          QSqlQuery existing;
          if (!record.run(existing, "SELECT id FROM calibrations WHERE file_hash = ?", {text(entry.fileHash)}, why))
            return false;
          result.calibrationId = existing.next() ? existing.value(0).toLongLong() : 0;
          result.outcome = RecordOutcome::AlreadyRecorded;
          return true;
        }
        result.calibrationId = query.value(0).toLongLong();
        // Points are numbered from 1 in entry order; the first insert that fails makes the whole
        // callback return false.
        for (std::size_t k = 0; k < entry.points.size(); ++k) {
          const PointEntry& p = entry.points[k];
          QSqlQuery insert;
          if (!record.run(insert,
                          "INSERT INTO points (calibration_id, point, setpoint, reference_mean, unit_mean, error, spread,"
                          " result) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                          {result.calibrationId, static_cast<int>(k + 1), number(p.setpoint), number(p.referenceMean),
                           number(p.unitMean), number(p.error), number(p.spread), text(p.result)},
                          why))
            return false;
        }
        result.outcome = RecordOutcome::Recorded;
        return true;
      },
      problem);
  // On failure the partly filled result is dropped: the caller gets Failed, id 0 and the
  // transaction's reason.
  if (!done) return {RecordOutcome::Failed, 0, problem};
  return result;
}

bool ListCalibrations(RecordConnection& record, const std::optional<std::string>& unitSerial,
                      std::vector<CalibrationLine>& lines, std::string& problem) {
  QSqlQuery query;
  const std::string select =
      "SELECT c.id, c.started, u.serial, u.model, c.standard_serial, c.file_name FROM calibrations c"
      " JOIN units u ON u.id = c.unit_id";
  // The id breaks ties between calibrations with the same start text, so the order is stable.
  const bool ok = unitSerial ? record.run(query, select + " WHERE u.serial = ? ORDER BY c.started, c.id",
                                          {text(*unitSerial)}, problem)
                             : record.run(query, select + " ORDER BY c.started, c.id", {}, problem);
  if (!ok) return false;
  while (query.next()) {
    CalibrationLine line;
    line.id = query.value(0).toLongLong();
    // started is stored as YYYY-MM-DDTHH:MM:SS, so its first 10 characters are the date.
    line.date = query.value(1).toString().left(10).toStdString();
    line.unitSerial = query.value(2).toString().toStdString();
    line.unitModel = query.value(3).toString().toStdString();
    line.standardSerial = query.value(4).toString().toStdString();
    line.fileName = query.value(5).toString().toStdString();
    // Lines are appended, so whatever the caller already put in `lines` is kept.
    lines.push_back(std::move(line));
  }
  return true;
}

std::optional<long long> CalibrationOfHash(RecordConnection& record, const std::string& hash, std::string& problem) {
  QSqlQuery query;
  // Nothing is returned both when the query fails, which sets `problem`, and when no calibration
  // has the hash, which leaves it untouched.
  if (!record.run(query, "SELECT id FROM calibrations WHERE file_hash = ?", {text(hash)}, problem) || !query.next())
    return std::nullopt;
  return query.value(0).toLongLong();
}

bool IncompleteCalibrations(RecordConnection& record, std::vector<long long>& ids, std::string& problem) {
  QSqlQuery query;
  // The LEFT JOIN keeps calibrations without any point rows, and COUNT ignores their nulls, giving
  // 0. A calibration that says 5 points but has 3 rows, or 0 rows, is listed.
  if (!record.run(query,
                  "SELECT c.id FROM calibrations c LEFT JOIN points p ON p.calibration_id = c.id"
                  " GROUP BY c.id, c.point_count HAVING COUNT(p.point) <> c.point_count ORDER BY c.id",
                  {}, problem))
    return false;
  while (query.next()) ids.push_back(query.value(0).toLongLong());
  return true;
}

}  // namespace vantrel
