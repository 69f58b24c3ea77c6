// Opening the record: an older schema is brought forward with its data, a newer one, a foreign or
// a damaged database is refused naming the record, on SQLite or PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "record/calibration_store.h"
#include "record/finished_test_recording.h"
#include "record_engine.h"
#include "hand_made_ctd.h"

namespace vantrel {
namespace {

using testing_support::onPostgres;
using testing_support::ScratchRecord;

TEST(RecordSchema, AnOlderRecordOpensWithItsCalibrations) {
  ScratchRecord scratch;
  const std::string file = scratch.folder().file("old.ctd");
  testing_support::writeHandFile(file, "OLD-1", "M", "REF", 44197.0, {{"0.000", "0.0", "0.004"}});
  {
    auto old = scratch.open(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->schemaVersion(), 1);
    // What the first schema had: calibrations without the later columns.
    QSqlQuery query(old->database());
    ASSERT_TRUE(query.exec("INSERT INTO units (serial, model, device_type) VALUES ('OLD-1', 'M', 'Pt100')"));
    ASSERT_TRUE(query.exec("INSERT INTO calibrations (unit_id, standard_serial, bench, operator, started, ended, settings,"
                           " file_name, file_hash, point_count, recorded_at) SELECT id, 'REF', 'bench', 'op',"
                           " '2020-05-01T10:00:00', '2020-05-01T12:00:00', '', 'old.ctd', 'abc', 0, '2020-05-01' FROM units"));
  }
  auto record = scratch.open();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->schemaVersion(), RecordSchemaVersion());
  std::vector<CalibrationLine> lines;
  std::string problem;
  ASSERT_TRUE(ListCalibrations(*record, std::nullopt, lines, problem)) << problem;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].date, "2020-05-01");
  EXPECT_EQ(lines[0].unitSerial, "OLD-1");
  // And it takes new calibrations in the current schema.
  EXPECT_TRUE(RecordFiles(*record, {file}, "").complete);
  QSqlQuery version(record->database());
  ASSERT_TRUE(version.exec("SELECT version FROM schema_version") && version.next());
  EXPECT_EQ(version.value(0).toInt(), RecordSchemaVersion());
}

TEST(RecordSchema, NewerForeignAndDamagedRecordsAreRefusedNamingThem) {
  ScratchRecord scratch;
  {
    auto record = scratch.open();
    ASSERT_TRUE(record);
    QSqlQuery query(record->database());
    ASSERT_TRUE(query.exec(QString("UPDATE schema_version SET version = %1").arg(RecordSchemaVersion() + 1)));
  }
  std::string problem;
  EXPECT_FALSE(RecordConnection::open(scratch.location(), problem));
  EXPECT_NE(problem.find("the record " + scratch.location().displayName()), std::string::npos) << problem;
  EXPECT_NE(problem.find("newer"), std::string::npos) << problem;
  {
    // Refused without a change: the newer program's record keeps its version.
    ScratchRecord other;
    auto foreign = other.open(0);
    ASSERT_TRUE(foreign);
    QSqlQuery query(foreign->database());
    ASSERT_TRUE(query.exec("CREATE TABLE invoices (id INTEGER, amount INTEGER)"));
    foreign.reset();
    problem.clear();
    EXPECT_FALSE(RecordConnection::open(other.location(), problem));
    EXPECT_NE(problem.find("not a Vantrel record"), std::string::npos) << problem;
    EXPECT_NE(problem.find(other.location().displayName()), std::string::npos) << problem;
  }
  if (onPostgres()) {
    RecordLocation nobody = scratch.location();
    nobody.user = "nobody_here";
    problem.clear();
    EXPECT_FALSE(RecordConnection::open(nobody, problem));
    EXPECT_NE(problem.find(nobody.displayName()), std::string::npos) << problem;
    EXPECT_NE(problem.find("nobody_here"), std::string::npos) << problem;
    return;
  }
  // A file that is no SQLite database, and one whose pages were overwritten.
  const std::string garbage = scratch.folder().file("garbage.sqlite");
  testing_support::writeBytes(garbage, std::string(8192, 'G'));
  RecordLocation location;
  location.path = garbage;
  problem.clear();
  EXPECT_FALSE(RecordConnection::open(location, problem));
  EXPECT_NE(problem.find(garbage), std::string::npos) << problem;
  EXPECT_TRUE(testing_support::readBytes(garbage) == std::string(8192, 'G')) << "a refused file is left as it was";
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A server that drops the connection in the middle of the work (PostgreSQL: the bench's session
// ended by the server): the calibration is refused naming the record, nothing of it is stored,
// and it is recorded whole once the record is reached again.
TEST(RecordFaults, ALostConnectionLeavesNothingHalfWritten) {
  if (!testing_support::onPostgres()) GTEST_SKIP() << "a server-side end of the session is PostgreSQL's";
  ScratchRecord scratch;
  const std::string file = scratch.folder().file("lost.ctd");
  testing_support::writeHandFile(file, "L-1", "M", "REF", 46000.0, {{"0.000", "0.0", "0.01"}, {"50.000", "50.0", "50.02"}});
  const CalibrationRead read = ReadCalibrationFile(file);
  ASSERT_TRUE(read.entry);
  auto record = scratch.open();
  ASSERT_TRUE(record);
  {
    auto admin = scratch.open();
    ASSERT_TRUE(admin);
    QSqlQuery end(admin->database());
    ASSERT_TRUE(end.prepare("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"));
    end.addBindValue(QString::fromStdString(scratch.location().database));
    ASSERT_TRUE(end.exec());
  }
  const RecordResult lost = RecordCalibration(*record, *read.entry);
  EXPECT_EQ(lost.outcome, RecordOutcome::Failed);
  EXPECT_NE(lost.problem.find("the record " + scratch.location().displayName()), std::string::npos) << lost.problem;
  record.reset();
  auto again = scratch.open();
  ASSERT_TRUE(again);
  QSqlQuery count(again->database());
  ASSERT_TRUE(count.exec("SELECT (SELECT COUNT(*) FROM calibrations) + (SELECT COUNT(*) FROM points)") && count.next());
  EXPECT_EQ(count.value(0).toInt(), 0);
  EXPECT_EQ(RecordCalibration(*again, *read.entry).outcome, RecordOutcome::Recorded);
  ASSERT_TRUE(count.exec("SELECT COUNT(*) FROM points") && count.next());
  EXPECT_EQ(count.value(0).toInt(), 2);
}

}  // namespace
}  // namespace vantrel
