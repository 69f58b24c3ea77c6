/*
 * Holds the record's migration steps as SQL texts with a {KEY} placeholder for each table's key
 * column, and hands them out one step at a time. The number of steps is the schema version, so
 * appending a step raises RecordSchemaVersion. RecordMigration copies the statements of one step
 * and puts the engine's key type in place of each placeholder.
 */
#include "record/record_schema.h"

namespace vantrel {

namespace {

// Dates are ISO texts (YYYY-MM-DD, times YYYY-MM-DDTHH:MM:SS): they sort as they read on both
// engines. Numbers are DOUBLE PRECISION, a missing one NULL.
const std::vector<std::vector<std::string>> kSteps = {
    // 1: units, reference standards and their certificates, calibrations and their points.
    {
        "CREATE TABLE units (id {KEY}, serial TEXT NOT NULL, model TEXT NOT NULL, device_type TEXT NOT NULL,"
        " owner TEXT NOT NULL DEFAULT '', UNIQUE (serial, model))",
        "CREATE TABLE standards (id {KEY}, serial TEXT NOT NULL UNIQUE, model TEXT NOT NULL,"
        " coefficients_file TEXT NOT NULL DEFAULT '')",
        "CREATE TABLE standard_certificates (id {KEY}, standard_id BIGINT NOT NULL REFERENCES standards(id),"
        " number TEXT NOT NULL, lab TEXT NOT NULL, issued TEXT NOT NULL, due TEXT NOT NULL,"
        " uncertainty TEXT NOT NULL DEFAULT '', recorded_at TEXT NOT NULL)",
        "CREATE TABLE calibrations (id {KEY}, unit_id BIGINT NOT NULL REFERENCES units(id),"
        " standard_serial TEXT NOT NULL, bench TEXT NOT NULL, operator TEXT NOT NULL, started TEXT NOT NULL,"
        " ended TEXT NOT NULL, settings TEXT NOT NULL, file_name TEXT NOT NULL, file_hash TEXT NOT NULL UNIQUE,"
        " point_count INTEGER NOT NULL, recorded_at TEXT NOT NULL)",
        "CREATE INDEX calibrations_by_unit ON calibrations (unit_id, started)",
        "CREATE TABLE points (calibration_id BIGINT NOT NULL REFERENCES calibrations(id), point INTEGER NOT NULL,"
        " setpoint DOUBLE PRECISION, reference_mean DOUBLE PRECISION, unit_mean DOUBLE PRECISION,"
        " error DOUBLE PRECISION, spread DOUBLE PRECISION, result TEXT NOT NULL, PRIMARY KEY (calibration_id, point))",
    },
    // 2: fits and certificates with their numbers, and the override of a standard's due date.
    {
        "ALTER TABLE calibrations ADD COLUMN due_override TEXT NOT NULL DEFAULT ''",
        "CREATE TABLE fits (id {KEY}, calibration_id BIGINT NOT NULL REFERENCES calibrations(id),"
        " model TEXT NOT NULL, coefficients TEXT NOT NULL, covariance TEXT NOT NULL, residuals TEXT NOT NULL)",
        "CREATE TABLE counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)",
        "CREATE TABLE certificates (id {KEY}, calibration_id BIGINT NOT NULL REFERENCES calibrations(id),"
        " number TEXT NOT NULL UNIQUE, revision INTEGER NOT NULL, issued TEXT NOT NULL,"
        " authorised_by TEXT NOT NULL, pdf_hash TEXT NOT NULL DEFAULT '',"
        " supersedes BIGINT REFERENCES certificates(id))",
        "CREATE INDEX certificates_by_calibration ON certificates (calibration_id, revision)",
        "CREATE INDEX standard_certificates_by_standard ON standard_certificates (standard_id, issued)",
    },
};

}  // namespace

// Two steps are listed, so this program writes schema 2; a version's statements sit at index
// version minus one.
int RecordSchemaVersion() { return static_cast<int>(kSteps.size()); }

std::vector<std::string> RecordMigration(int version, RecordLocation::Engine engine) {
  // Version 0, or any number past the last step, gives an empty list rather than an error, so
  // asking for a step that does not exist runs nothing.
  if (version < 1 || version > RecordSchemaVersion()) return {};
  // Both key types give 64-bit keys, matching the BIGINT of the columns that refer to them.
  // SQLite's AUTOINCREMENT never reuses the key of a deleted row.
  const std::string key =
      engine == RecordLocation::Engine::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
  std::vector<std::string> statements;
  // Each statement is taken by value, so the placeholder is replaced in a copy and kSteps stays
  // intact for the next call or the other engine.
  for (std::string statement : kSteps[static_cast<std::size_t>(version - 1)]) {
    // Every {KEY} in a statement is replaced, five characters each time. On SQLite, step 1's units
    // table becomes "CREATE TABLE units (id INTEGER PRIMARY KEY AUTOINCREMENT, ...".
    for (std::size_t at; (at = statement.find("{KEY}")) != std::string::npos;) statement.replace(at, 5, key);
    statements.push_back(statement);
  }
  return statements;
}

}  // namespace vantrel
