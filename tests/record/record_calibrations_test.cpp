// Calibrations, units, history and drift in the record, on SQLite or PostgreSQL (see
// record_engine.h): the same cases on both engines.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cmath>

#include "record/calibration_store.h"
#include "record/finished_test_recording.h"
#include "record/history_table.h"
#include "record/pending_records.h"
#include "record/unit_history.h"
#include "record_engine.h"
#include "hand_made_ctd.h"

namespace vantrel {
namespace {

using testing_support::HandPoint;
using testing_support::ScratchRecord;
using testing_support::writeHandFile;

// 2021-01-01 00:00, 2022-01-01 06:00 and 2023-01-01 12:00 as record time stamps (days since
// 1899-12-30: 2021-01-01 is day 44197): exactly 365.25 days, one year, apart.
constexpr double kYear0 = 44197.0, kYear1 = 44562.25, kYear2 = 44927.5;

TEST(RecordCalibrations, SameFileTwiceIsOneCalibrationWithEveryPoint) {
  ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  // The name with spaces is stored as given and comes back as the listed fileName.
  const std::string file = scratch.folder().file("run-1-PRT 1-SN 7.ctd");
  // Error at 0 °C: 0.0512 - 0.0012 = +0.0500; at 100 °C: 99.9421 - 100.0021 = -0.0600.
  writeHandFile(file, "SN 7", "PT-100X", "REF-1", kYear0 + 0.5,
                {{"0.000", "0.0012", "0.0512"}, {"100.000", "100.0021", "99.9421"}});
  // One report line per file, in the order given: the second copy is reported as "already
  // recorded" and still leaves the report complete.
  const auto first = RecordFiles(*record, {file, file}, "");
  ASSERT_TRUE(first.complete) << first.problem;
  EXPECT_EQ(first.lines, (std::vector<std::string>{"recorded\t" + file, "already recorded\t" + file}));
  // A copy under another name is still the same file.
  const std::string copy = scratch.folder().file("copy.ctd");
  testing_support::writeBytes(copy, testing_support::readBytes(file));
  EXPECT_EQ(RecordFiles(*record, {copy}, "").lines, (std::vector<std::string>{"already recorded\t" + copy}));

  std::vector<CalibrationLine> lines;
  std::string problem;
  ASSERT_TRUE(ListCalibrations(*record, std::nullopt, lines, problem)) << problem;
  ASSERT_EQ(lines.size(), 1u);
  // The stamp kYear0 + 0.5 is day 44197.5, noon of 2021-01-01, so the listed date is that day and
  // the start read below is 2021-01-01T12:00:00.
  EXPECT_EQ(lines[0].date, "2021-01-01");
  EXPECT_EQ(lines[0].unitSerial, "SN 7");
  EXPECT_EQ(lines[0].unitModel, "PT-100X");
  EXPECT_EQ(lines[0].standardSerial, "REF-1");
  EXPECT_EQ(lines[0].fileName, file);

  QSqlQuery query(record->database());
  // Columns by index: 1 is setpoint, 4 is error (unit mean minus reference mean), 5 is result;
  // rows come in point order, so the 0 °C point is read first.
  ASSERT_TRUE(query.exec("SELECT point, setpoint, reference_mean, unit_mean, error, result FROM points ORDER BY point"));
  ASSERT_TRUE(query.next());
  EXPECT_NEAR(query.value(4).toDouble(), 0.0500, 1e-9);
  EXPECT_EQ(query.value(5).toString().toStdString(), "Passed");
  ASSERT_TRUE(query.next());
  EXPECT_NEAR(query.value(1).toDouble(), 100.0, 1e-9);
  EXPECT_NEAR(query.value(4).toDouble(), -0.0600, 1e-9);
  EXPECT_FALSE(query.next());
  ASSERT_TRUE(query.exec("SELECT started, ended, point_count FROM calibrations"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString().toStdString(), "2021-01-01T12:00:00");
  // Two points, one for each HandPoint written to the file.
  EXPECT_EQ(query.value(2).toInt(), 2);
}

TEST(RecordCalibrations, FilesThatAreNoCalibrationAreRefusedAndNothingIsStored) {
  ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  const std::string torn = scratch.folder().file("torn.ctd"), garbage = scratch.folder().file("garbage.ctd"),
                    twoUnits = scratch.folder().file("two.ctd"), missing = scratch.folder().file("missing.ctd");
  // Torn is a valid record followed by 300 stray bytes; the others are bytes that form no record,
  // two unit serials in one file, and a file never written.
  writeHandFile(torn, "SN 1", "M", "REF", kYear0, {{"0.000", "0.0", "0.1"}});
  testing_support::writeBytes(torn, testing_support::readBytes(torn) + std::string(300, '\x7f'));
  testing_support::writeBytes(garbage, std::string(10064, '\xff'));
  std::string two;
  two += encodeChannelRecord(testing_support::handRecord("SN 1", "M", "REF", kYear0, {"0.000", "0.0", "0.1"}));
  two += encodeChannelRecord(testing_support::handRecord("SN 2", "M", "REF", kYear0, {"0.000", "0.0", "0.1"}));
  testing_support::writeBytes(twoUnits, two);
  for (const std::string& file : {torn, garbage, twoUnits, missing}) {
    SCOPED_TRACE(file);
    const auto report = RecordFiles(*record, {file}, "");
    EXPECT_FALSE(report.complete);
    ASSERT_EQ(report.lines.size(), 1u);
    // rfind at position 0 is a prefix test: each line is "not recorded", a tab, the file, a tab,
    // then the reason.
    EXPECT_EQ(report.lines[0].rfind("not recorded\t" + file + "\t", 0), 0u) << report.lines[0];
  }
  QSqlQuery query(record->database());
  // Both counts summed to zero show that no refused file left a unit or a calibration behind.
  ASSERT_TRUE(query.exec("SELECT (SELECT COUNT(*) FROM calibrations) + (SELECT COUNT(*) FROM units)"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 0);
}

TEST(RecordCalibrations, HistoryGivesBackAKnownDrift) {
  ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  // At 100 °C the error grows by 0.010 °C a year; at 0 °C it stays; 200 °C is only in the last
  // calibration, so it has no drift. Another unit with the same serial but another model, and
  // another serial, must not enter the history.
  const std::vector<std::pair<double, std::vector<HandPoint>>> runs = {
      {kYear0, {{"0.000", "0.0000", "0.0030"}, {"100.000", "100.0000", "100.0200"}}},
      {kYear1, {{"0.000", "0.0100", "0.0130"}, {"100.000", "100.0100", "100.0400"}}},
      {kYear2, {{"0.000", "-0.0100", "-0.0070"}, {"100.000", "99.9900", "100.0300"}, {"200.000", "200.0", "200.1"}}},
  };
  std::vector<std::string> files;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    files.push_back(scratch.folder().file("run" + std::to_string(i) + ".ctd"));
    writeHandFile(files.back(), "H-1", "PRT-A", "REF-9", runs[i].first, runs[i].second);
  }
  files.push_back(scratch.folder().file("other-model.ctd"));
  writeHandFile(files.back(), "H-1", "PRT-B", "REF-9", kYear1, {{"100.000", "100.0", "105.0"}});
  files.push_back(scratch.folder().file("other-unit.ctd"));
  writeHandFile(files.back(), "H-2", "PRT-A", "REF-9", kYear1, {{"100.000", "100.0", "107.0"}});
  // The three H-1 PRT-A runs and the two other units are all recorded in one call.
  ASSERT_TRUE(RecordFiles(*record, files, "").complete);

  std::vector<HistoryPoint> points;
  std::string problem;
  ASSERT_TRUE(UnitHistory(*record, "H-1", std::string("PRT-A"), points, problem)) << problem;
  const auto drifts = DriftPerSetpoint(points);
  // Errors at 100 °C are 100.0200 - 100.0000 = 0.0200, 100.0400 - 100.0100 = 0.0300 and 100.0300 -
  // 99.9900 = 0.0400, at stamps one year apart, giving +0.0100 a year; at 0 °C every error is
  // 0.0030, so its drift is 0.0000 with no sign. The 200 °C point has one calibration and gets no
  // drift line.
  EXPECT_EQ(HistoryLines(points, drifts),
            (std::vector<std::string>{"point\t2021-01-01\t0.000\t0.0030", "point\t2021-01-01\t100.000\t0.0200",
                                      "point\t2022-01-01\t0.000\t0.0030", "point\t2022-01-01\t100.000\t0.0300",
                                      "point\t2023-01-01\t0.000\t0.0030", "point\t2023-01-01\t100.000\t0.0400",
                                      "point\t2023-01-01\t200.000\t0.1000", "drift\t0.000\t0.0000",
                                      "drift\t100.000\t+0.0100"}));
  ASSERT_EQ(drifts.size(), 2u);
  EXPECT_NEAR(drifts[1].perYear, 0.010, 1e-9);
  // drifts[1] is the 100 °C setpoint, taken over its three calibrations.
  EXPECT_EQ(drifts[1].calibrations, 3);

  // Without the model both units of that serial are its history.
  points.clear();
  ASSERT_TRUE(UnitHistory(*record, "H-1", std::nullopt, points, problem)) << problem;
  // Eight points: 2 + 2 + 3 from the PRT-A runs and 1 from the PRT-B unit; the H-2 file stays out.
  EXPECT_EQ(points.size(), 8u);
  std::vector<CalibrationLine> lines;
  ASSERT_TRUE(ListCalibrations(*record, std::string("H-2"), lines, problem));
  ASSERT_EQ(lines.size(), 1u);
  // files.back() is other-unit.ctd, the only H-2 file.
  EXPECT_EQ(lines[0].fileName, files.back());
}

TEST(RecordCalibrations, SerialsAreDataNeverSql) {
  ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  // Quote, comment and statement text in the serial, model and standard serial must be stored and
  // listed back byte for byte.
  const std::string hostile = "x'); DROP TABLE units; --";
  const std::string file = scratch.folder().file("hostile.ctd");
  writeHandFile(file, hostile, "M' OR '1'='1", "R\"; DELETE FROM points", kYear0, {{"0.000", "0.0", "0.1"}});
  ASSERT_TRUE(RecordFiles(*record, {file}, "").complete);
  std::vector<CalibrationLine> lines;
  std::string problem;
  ASSERT_TRUE(ListCalibrations(*record, hostile, lines, problem)) << problem;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].unitModel, "M' OR '1'='1");
  EXPECT_EQ(lines[0].standardSerial, "R\"; DELETE FROM points");
  lines.clear();
  // An empty result shows the filter was compared as a value: spliced into the query text, '1'='1'
  // would match every row.
  ASSERT_TRUE(ListCalibrations(*record, std::string("' OR '1'='1"), lines, problem));
  EXPECT_TRUE(lines.empty());
  // A serial with a Latin-1 letter, as the records keep it ("S\xFCd" is "Süd"), is the Unicode text.
  const std::string latin1 = scratch.folder().file("latin1.ctd");
  // The literal is split after \xFC because a hex escape would otherwise take the following d as
  // one more hex digit.
  writeHandFile(latin1, "S\xFC" "d-1", "M", "REF", kYear0, {{"0.000", "0.0", "0.1"}});
  ASSERT_TRUE(RecordFiles(*record, {latin1}, "").complete);
  // Listed by the UTF-8 bytes of ü, the serial read as Latin-1 from the file is found.
  ASSERT_TRUE(ListCalibrations(*record, std::string("S\xC3\xBC" "d-1"), lines, problem)) << problem;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].fileName, latin1);
}

TEST(RecordCalibrations, AFinishedTestThatCannotReachTheRecordLeavesItsFilesForSync) {
  ScratchRecord scratch;
  const std::string file = scratch.folder().file("finished.ctd");
  writeHandFile(file, "F-1", "M", "REF", kYear0, {{"50.000", "50.0", "50.01"}});
  const std::string pending = scratch.folder().file("pending.txt");
  RecordLocation unreachable;
  // No folder of that name is made, so the record at this path cannot be opened.
  unreachable.path = scratch.folder().file("no-such-folder/record.sqlite");
  const auto failed = RecordFinishedTest(unreachable, {file}, pending);
  EXPECT_FALSE(failed.complete);
  EXPECT_NE(failed.problem.find(unreachable.path), std::string::npos) << failed.problem;
  // The file the failed attempt could not record is kept on the pending list for a later sync.
  EXPECT_EQ(PendingRecords(pending), std::vector<std::string>{file});

  // Recording it once the record is reached takes it off the pending list.
  const auto done = RecordFinishedTest(scratch.location(), {file}, pending);
  EXPECT_TRUE(done.complete) << done.problem;
  EXPECT_TRUE(PendingRecords(pending).empty());
  // A listed file deleted before it was recorded is said once and taken off the list.
  const std::string deleted = scratch.folder().file("deleted.ctd");
  std::string problem;
  ASSERT_TRUE(AddPendingRecords(pending, {deleted}, problem)) << problem;
  auto open = scratch.open();
  ASSERT_TRUE(open);
  // Given the pending list's path, RecordFiles takes each handled file off that list, a missing
  // one included, so it is reported only once.
  const auto missing = RecordFiles(*open, PendingRecords(pending), pending);
  EXPECT_FALSE(missing.complete);
  EXPECT_NE(missing.problem.find("deleted.ctd no longer exists"), std::string::npos) << missing.problem;
  EXPECT_TRUE(PendingRecords(pending).empty());
  open.reset();
  auto record = scratch.open();
  ASSERT_TRUE(record);
  std::vector<CalibrationLine> lines;
  ASSERT_TRUE(ListCalibrations(*record, std::nullopt, lines, problem));
  // Only the F-1 calibration is in the record; the deleted file added nothing.
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace vantrel
