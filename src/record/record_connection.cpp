/*
 * RecordConnection owns one named Qt SQL connection to a SQLite file or a PostgreSQL database.
 * open checks the driver and location, opens the database, reads the schema version, refuses a
 * newer schema and migrates up to upToVersion. run prepares a statement and binds its values by
 * position. inTransaction wraps work in BEGIN and COMMIT and rolls back when the work fails;
 * migrate runs inside it, under an advisory lock on PostgreSQL. Errors pass through failure, so
 * every message names the record.
 */
#include "record/record_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <filesystem>

namespace vantrel {

namespace {

// How long a writer waits for another bench's transaction on a shared SQLite file.
constexpr int kSqliteBusyMs = 30000;
// Serialises the schema migrations of benches opening one PostgreSQL record at once.
constexpr qint64 kMigrationLockKey = 0x56414E5452454CLL;

// Qt keeps connections in a process-wide registry by name. The counter gives each connection its
// own name, so connections opened on different threads, such as the recording thread and a history
// window, never share one. It is atomic because several threads may open at once.
std::string connectionName() {
  static std::atomic<unsigned> counter{0};
  return "vantrel-record-" + std::to_string(++counter);
}

std::string errorText(const QSqlError& error) {
  std::string text = error.text().simplified().toStdString();
  // An empty driver error text is replaced so that a message never ends in nothing.
  return text.empty() ? "the database gave no reason" : text;
}

}  // namespace

RecordConnection::RecordConnection(const RecordLocation& location, QSqlDatabase db, std::string name)
    : location_(location), db_(std::move(db)), name_(std::move(name)) {}

RecordConnection::~RecordConnection() {
  // db_ is emptied before removeDatabase so that no handle to the named connection remains when it
  // is removed.
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(QString::fromStdString(name_));
}

std::string RecordConnection::failure(const std::string& reason) const {
  return "the record " + location_.displayName() + ": " + reason;
}

std::unique_ptr<RecordConnection> RecordConnection::open(const RecordLocation& location, std::string& problem,
                                                         int upToVersion) {
  const std::string name = connectionName();
  const bool sqlite = location.engine == RecordLocation::Engine::Sqlite;
  // QSQLITE for a SQLite file, QPSQL for PostgreSQL.
  const QString driver = sqlite ? "QSQLITE" : "QPSQL";
  if (!QSqlDatabase::isDriverAvailable(driver)) {
    problem = "the record " + location.displayName() + ": the Qt SQL driver " + driver.toStdString() +
              " is not installed (Debian: " + (sqlite ? "libqt6sql6-sqlite" : "libqt6sql6-psql") + ")";
    return nullptr;
  }
  std::unique_ptr<RecordConnection> connection(
      new RecordConnection(location, QSqlDatabase::addDatabase(driver, QString::fromStdString(name)), name));
  // The connection's own handle only: a copy left here would keep the connection in use when a
  // refused record's object removes it.
  QSqlDatabase& db = connection->db_;
  if (sqlite) {
    const std::filesystem::path path(location.path);
    std::error_code ec;
    // A missing folder is refused with a readable reason. A missing file inside an existing folder
    // passes: SQLite creates it, and readVersion then finds no tables and reads version 0.
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ec)) {
      problem = connection->failure("its folder does not exist");
      return nullptr;
    }
    // Something that exists at the path but is not a regular file, such as a folder, is refused.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
      problem = connection->failure("is not a file");
      return nullptr;
    }
    db.setDatabaseName(QString::fromStdString(location.path));
    db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyMs));
  } else {
    db.setHostName(QString::fromStdString(location.host));
    db.setPort(location.port);
    db.setUserName(QString::fromStdString(location.user));
    db.setDatabaseName(QString::fromStdString(location.database));
    // libpq gives up connecting after 10 seconds, so an unreachable server fails in bounded time.
    db.setConnectOptions("connect_timeout=10");
  }
  if (!db.open()) {
    problem = connection->failure("cannot be opened: " + errorText(db.lastError()));
    return nullptr;
  }
  if (sqlite) {
    QSqlQuery pragma(db);
    // Deleted rows never let a foreign key point at the wrong calibration.
    pragma.exec("PRAGMA foreign_keys = ON");
    // A write-ahead log: a commit is one synced append instead of a synced journal and database,
    // and readers (a history window) never wait for a bench that is recording. Still whole after
    // a crash at any moment. A file that is no database fails here or on the first read below.
    pragma.exec("PRAGMA journal_mode = WAL");
  }
  int version = 0;
  if (!connection->readVersion(version, problem)) return nullptr;
  // A schema newer than RecordSchemaVersion is refused, because its tables may not be what this
  // code reads and writes.
  if (version > RecordSchemaVersion()) {
    problem = connection->failure("it has schema " + std::to_string(version) + ", newer than this program reads (up to " +
                                  std::to_string(RecordSchemaVersion()) + "); open it with a newer Vantrel");
    return nullptr;
  }
  connection->version_ = version;
  // Migration runs only when the record is below the version asked for. A record at or above it
  // opens as it is.
  if (version < upToVersion && !connection->migrate(upToVersion, problem)) return nullptr;
  return connection;
}

bool RecordConnection::run(QSqlQuery& query, const std::string& sql, const std::vector<QVariant>& values,
                           std::string& problem) {
  // Each call gets a fresh query on this connection, replacing whatever the caller's query held.
  query = QSqlQuery(db_);
  if (!query.prepare(QString::fromStdString(sql))) {
    problem = failure(errorText(query.lastError()));
    return false;
  }
  // Values are bound in order, one per ? in the statement.
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) {
    problem = failure(errorText(query.lastError()));
    return false;
  }
  return true;
}

bool RecordConnection::readVersion(int& version, std::string& problem) {
  QSqlQuery query(db_);
  const bool sqlite = location_.engine == RecordLocation::Engine::Sqlite;
  const char* tables = sqlite ? "SELECT name FROM sqlite_master WHERE type = 'table'"
                              : "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()";
  if (!query.exec(tables)) {
    // A damaged file or one that is no SQLite database at all fails here, on the first read.
    problem = failure("cannot be read: " + errorText(query.lastError()));
    return false;
  }
  // SQLite creates sqlite_sequence itself for AUTOINCREMENT tables, so it does not count as a
  // foreign table. No tables at all reads as version 0, a new record. Other tables without
  // schema_version are refused.
  bool ours = false, others = false;
  while (query.next()) {
    const QString name = query.value(0).toString();
    if (name == "schema_version") ours = true;
    else if (name != "sqlite_sequence") others = true;
  }
  version = 0;
  if (!ours) {
    if (others) {
      problem = failure("it holds other tables and no schema version: it is not a Vantrel record");
      return false;
    }
    return true;
  }
  if (!query.exec("SELECT version FROM schema_version") || !query.next()) {
    problem = failure("its schema version cannot be read: " + errorText(query.lastError()));
    return false;
  }
  bool number = false;
  version = query.value(0).toInt(&number);
  // A version below 1, or a value that is not an integer, is refused.
  if (!number || version < 1) {
    problem = failure("its schema version is not a version number");
    return false;
  }
  return true;
}

bool RecordConnection::migrate(int upToVersion, std::string& problem) {
  return inTransaction(
      [&](std::string& why) {
        QSqlQuery query(db_);
        if (location_.engine == RecordLocation::Engine::Postgres) {
          QSqlQuery lock;
          // The transaction-level advisory lock is held until commit or rollback, so two benches
          // migrating one database at once take turns.
          if (!run(lock, "SELECT pg_advisory_xact_lock(?)", {QVariant(kMigrationLockKey)}, why)) return false;
        }
        // Another bench may have brought the schema up while this one waited for the lock.
        int version = 0;
        // The version is read again under the lock.
        if (!readVersion(version, why)) return false;
        // For example, from version 2 to upToVersion 4, the statements of steps 3 and 4 run in
        // order.
        for (int step = version + 1; step <= upToVersion; ++step) {
          for (const std::string& statement : RecordMigration(step, location_.engine)) {
            if (!query.exec(QString::fromStdString(statement))) {
              why = failure("cannot be brought to schema " + std::to_string(step) + ": " + errorText(query.lastError()));
              return false;
            }
          }
        }
        QSqlQuery write;
        // A new record gets its schema_version table and single row here, after the steps have
        // created the other tables.
        if (version == 0) {
          if (!query.exec("CREATE TABLE schema_version (version INTEGER NOT NULL)")) {
            why = failure("cannot be set up: " + errorText(query.lastError()));
            return false;
          }
          if (!run(write, "INSERT INTO schema_version (version) VALUES (?)", {upToVersion}, why)) return false;
        } else if (upToVersion > version &&
                   !run(write, "UPDATE schema_version SET version = ?", {upToVersion}, why)) {
          return false;
        }
        // version_ is never lowered when another bench has already brought the schema past
        // upToVersion.
        version_ = std::max(version, upToVersion);
        return true;
      },
      problem);
}

bool RecordConnection::inTransaction(const std::function<bool(std::string& problem)>& work, std::string& problem) {
  QSqlQuery control(db_);
  // On SQLite, BEGIN IMMEDIATE takes the write lock at the start, so waiting for another bench (up
  // to the busy timeout) happens here rather than part-way through the work.
  const char* begin = location_.engine == RecordLocation::Engine::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN";
  if (!control.exec(begin)) {
    problem = failure("cannot start writing: " + errorText(control.lastError()));
    return false;
  }
  std::string why;
  if (!work(why)) {
    // A failed step undoes everything written so far. Without a reason from the work, a general
    // one is given.
    QSqlQuery(db_).exec("ROLLBACK");
    problem = why.empty() ? failure("the change was not made") : why;
    return false;
  }
  if (!control.exec("COMMIT")) {
    problem = failure("the change could not be kept: " + errorText(control.lastError()));
    // A failed commit is followed by a rollback so the connection does not stay inside an open
    // transaction.
    QSqlQuery(db_).exec("ROLLBACK");
    return false;
  }
  return true;
}

}  // namespace vantrel
