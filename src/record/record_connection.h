#pragma once
// One open connection to the lab's record, its schema brought up to date on open. Each object has
// a connection of its own (Qt SQL connections belong to one thread), so two windows or two
// threads never share one. Every write goes through inTransaction(): a calibration, a standard's
// certificate or a certificate number is stored whole or not at all.
#include <QSqlDatabase>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "record/record_location.h"
#include "record/record_schema.h"

class QSqlQuery;

namespace vantrel {

class RecordConnection {
 public:
  // Nothing, with `problem` naming the record and the reason, when the record cannot be reached,
  // is no record (a damaged or foreign file), or has a newer schema than this program reads.
  // `upToVersion` stops the migrations early: a record as an older program left it (tests).
  static std::unique_ptr<RecordConnection> open(const RecordLocation& location, std::string& problem,
                                                int upToVersion = RecordSchemaVersion());
  ~RecordConnection();
  RecordConnection(const RecordConnection&) = delete;
  RecordConnection& operator=(const RecordConnection&) = delete;

  const RecordLocation& location() const { return location_; }
  int schemaVersion() const { return version_; }

  // Runs `work` in one transaction: committed when it returns true, rolled back otherwise (and
  // when the commit fails). SQLite takes the write lock at the start (BEGIN IMMEDIATE), so two
  // writers queue instead of failing half-way. `problem` says why when false.
  bool inTransaction(const std::function<bool(std::string& problem)>& work, std::string& problem);

  // A statement with bound values only: what comes from outside is never part of the SQL text.
  // False with `problem` set when it fails; `query` then holds the rows.
  bool run(QSqlQuery& query, const std::string& sql, const std::vector<QVariant>& values, std::string& problem);
  QSqlDatabase database() const { return db_; }

  // "the record NAME: REASON".
  std::string failure(const std::string& reason) const;

 private:
  RecordConnection(const RecordLocation& location, QSqlDatabase db, std::string name);
  bool readVersion(int& version, std::string& problem);
  bool migrate(int upToVersion, std::string& problem);

  RecordLocation location_;
  QSqlDatabase db_;
  std::string name_;
  int version_ = 0;
};

}  // namespace vantrel
