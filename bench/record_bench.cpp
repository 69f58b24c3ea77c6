// The lab's record at the size of years of work: 50,000 calibrations of 10 points (10,000 units,
// five calibrations each) and 200 reference standards with five certificates each, in a SQLite
// file. Measured: recording one more calibration (one transaction, as a finished test does), a
// unit's history with its drift, and the standards list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <filesystem>
#include <memory>
#include <string>

#include "datalogger/channel_record_io.h"
#include "record/calibration_store.h"
#include "record/record_connection.h"
#include "record/reference_standards.h"
#include "record/unit_history.h"
#include "hand_made_ctd.h"

namespace vantrel {
namespace {

// Sizes of the seeded record: 10,000 units × 5 calibrations give 50,000 calibrations of 10 points
// each (500,000 point rows), plus 200 standards × 5 certificates.
constexpr int kUnits = 10000, kCalibrationsPerUnit = 5, kPoints = 10, kStandards = 200, kCertificatesPerStandard = 5;

// Creates one process-wide QCoreApplication only if none exists yet. argc, argv and the name are
// static because the application keeps referring to them. The object is never deleted, so it lasts
// until the process ends.
void coreApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "vantrel-bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// Every seeded unit gets a serial of six digits after "U": unit 1 gives U100001 and unit 10000
// gives U110000.
std::string unitSerial(int u) { return "U" + std::to_string(100000 + u); }

// The record filled once per run with plain inserts in one transaction (its contents, not how
// they got there, is what the measured operations meet), removed at exit.
class LargeRecord {
 public:
  // The folder name carries the process id, so two runs at once use separate files.
  LargeRecord() : folder_(std::filesystem::temp_directory_path() / ("vantrel-record-bench-" + std::to_string(::getpid()))) {
    coreApplication();
    std::filesystem::create_directories(folder_);
    location_.path = (folder_ / "record.sqlite").string();
    std::string problem;
    record_ = RecordConnection::open(location_, problem);
    if (!record_) throw std::runtime_error(problem);
    QSqlDatabase db = record_->database();
    QSqlQuery q(db);
    // All seeded inserts share this one transaction; without it SQLite would commit each of the
    // 561,200 rows on its own.
    q.exec("BEGIN");
    QSqlQuery unit(db), calibration(db), point(db), standard(db), certificate(db);
    unit.prepare("INSERT INTO units (id, serial, model, device_type) VALUES (?, ?, 'PRT-100', 'Pt100')");
    calibration.prepare(
        "INSERT INTO calibrations (id, unit_id, standard_serial, bench, operator, started, ended, settings, file_name,"
        " file_hash, point_count, recorded_at) VALUES (?, ?, ?, 'bench', 'op', ?, ?, '', ?, ?, 10, '2026-01-01')");
    point.prepare("INSERT INTO points (calibration_id, point, setpoint, reference_mean, unit_mean, error, spread, result)"
                  " VALUES (?, ?, ?, ?, ?, ?, 0.001, 'Passed')");
    // Calibration ids run 1 to 50,000 in insertion order and are bound explicitly, so point rows
    // can refer to them without reading back a generated key.
    long long id = 0;
    for (int u = 1; u <= kUnits; ++u) {
      unit.addBindValue(u);
      unit.addBindValue(QString::fromStdString(unitSerial(u)));
      unit.exec();
      for (int c = 0; c < kCalibrationsPerUnit; ++c) {
        ++id;
        // The year rises by one with the calibration index, so a unit's five calibrations fall in
        // five successive years. The day is 1 + u % 28 padded to two digits, so it stays in
        // 01..28; unit 30 gives day 03.
        const QString day = QString("%1-03-%2T10:00:00").arg(2020 + c).arg(1 + u % 28, 2, 10, QChar('0'));
        // Values are bound in placeholder order: id, unit, standard serial REF-(u % 200) (a serial
        // the standards loop also creates), started, ended, file name and file hash.
        for (const QVariant& v : {QVariant(id), QVariant(u), QVariant(QString("REF-%1").arg(u % kStandards)), QVariant(day),
                                  QVariant(day), QVariant(QString("u%1-c%2.ctd").arg(u).arg(c)),
                                  QVariant(QString("hash-%1").arg(id))})
          calibration.addBindValue(v);
        calibration.exec();
        for (int p = 1; p <= kPoints; ++p) {
          // Setpoints run from -30 to 150 in steps of 20. The unit reads high by 0.01 per
          // calibration plus 0.0001 per point (c = 2, p = 3 gives 0.0203), so each unit drifts
          // steadily across its calibrations.
          const double t = -30 + 20 * (p - 1), error = 0.01 * c + 0.0001 * p;
          for (const QVariant& v : {QVariant(id), QVariant(p), QVariant(t), QVariant(t), QVariant(t + error), QVariant(error)})
            point.addBindValue(v);
          point.exec();
        }
      }
    }
    standard.prepare("INSERT INTO standards (id, serial, model) VALUES (?, ?, '5615')");
    certificate.prepare("INSERT INTO standard_certificates (standard_id, number, lab, issued, due, recorded_at)"
                        " VALUES (?, ?, 'Lab', ?, ?, '2026-01-01')");
    // Standard ids run 1 to 200 with serials REF-0 to REF-199, and each certificate falls due one
    // year after it is issued.
    for (int s = 0; s < kStandards; ++s) {
      standard.addBindValue(s + 1);
      standard.addBindValue(QString("REF-%1").arg(s));
      standard.exec();
      for (int k = 0; k < kCertificatesPerStandard; ++k) {
        certificate.addBindValue(s + 1);
        certificate.addBindValue(QString("K-%1-%2").arg(s).arg(k));
        certificate.addBindValue(QString("%1-01-15").arg(2022 + k));
        certificate.addBindValue(QString("%1-01-15").arg(2023 + k));
        certificate.exec();
      }
    }
    q.exec("COMMIT");
  }
  // The connection is released before the folder is removed, so the database file is closed when
  // it is deleted. A failed removal is ignored through the error code.
  ~LargeRecord() {
    record_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  RecordConnection& record() { return *record_; }

 private:
  std::filesystem::path folder_;
  RecordLocation location_;
  std::unique_ptr<RecordConnection> record_;
};

// The record is built on first use by whichever benchmark runs first and is shared by all three,
// so seeding happens once per process and before any timed loop.
LargeRecord& largeRecord() {
  static LargeRecord record;
  return record;
}

void BM_RecordOneCalibration(benchmark::State& state) {
  LargeRecord& large = largeRecord();
  // Across the runs the library makes of this function: each recording is of a new file.
  static int n = 0;
  for (auto _ : state) {
    // Building and encoding the ten records is left out of the timing; only RecordCalibration is
    // measured.
    state.PauseTiming();
    std::vector<ChannelRecord> records;
    std::string bytes;
    for (int p = 0; p < kPoints; ++p) {
      // Point p carries -30 + 20p as text with three decimals, from "-30.000" to "150.000", the
      // same setpoints as the seeded points.
      const std::string t = std::to_string(-30 + 20 * p) + ".000";
      records.push_back(testing_support::handRecord("NEW-" + std::to_string(n), "PRT-100", "REF-1", 46000.0, {t, t, t}));
      bytes += encodeChannelRecord(records.back());
    }
    ++n;
    const CalibrationEntry entry = CalibrationFromRecords(records, "new.ctd", bytes);
    state.ResumeTiming();
    const RecordResult result = RecordCalibration(large.record(), entry);
    // Any outcome other than Recorded stops the benchmark. AlreadyRecorded gets its own message,
    // and other outcomes pass on the store's problem text.
    if (result.outcome != RecordOutcome::Recorded) {
      const std::string why = result.outcome == RecordOutcome::AlreadyRecorded ? "recorded already" : result.problem;
      state.SkipWithError(why.c_str());
      break;
    }
  }
}
BENCHMARK(BM_RecordOneCalibration)->Unit(benchmark::kMillisecond);

void BM_UnitHistoryWithDrift(benchmark::State& state) {
  LargeRecord& large = largeRecord();
  int u = 1;
  for (auto _ : state) {
    std::vector<HistoryPoint> points;
    std::string problem;
    // A seeded unit must return all 5 × 10 = 50 points; anything else marks the run as failed.
    if (!UnitHistory(large.record(), unitSerial(u), std::nullopt, points, problem) ||
        points.size() != kCalibrationsPerUnit * kPoints) {
      state.SkipWithError("the unit's history is not whole");
      break;
    }
    benchmark::DoNotOptimize(DriftPerSetpoint(points));
    u = u % kUnits + 7;
  }
}
BENCHMARK(BM_UnitHistoryWithDrift)->Unit(benchmark::kMillisecond);

void BM_StandardsList(benchmark::State& state) {
  LargeRecord& large = largeRecord();
  for (auto _ : state) {
    std::vector<StandardLine> lines;
    std::string problem;
    // The list must hold exactly one line per seeded standard, 200 in all.
    if (!ListStandards(large.record(), "2026-06-01", lines, problem) || lines.size() != kStandards) {
      state.SkipWithError("the standards list is not whole");
      break;
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_StandardsList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
