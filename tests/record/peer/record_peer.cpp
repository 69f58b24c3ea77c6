// A bench writing to the record, as a process of its own, for the tests of two benches at once and
// of a bench killed while recording:
//   record_peer RECORD bulk TAG CALIBRATIONS CERTIFICATES  records CALIBRATIONS calibrations of 10
//       points (units TAG-1, TAG-2 ...) and issues CERTIFICATES certificate numbers among them,
//       printing "certificate<TAB>NUMBER" for each; exit 0 only when all were done.
//   record_peer RECORD queue LIST FILE...   lists files as still to record (a test that has begun).
//   record_peer RECORD finish LIST FILE...  records a finished test's files as the program does.
//   record_peer RECORD check                prints "calibrations<TAB>N" and "incomplete<TAB>M";
//       exit 0 only when every calibration has all its points.
#include <QCoreApplication>
#include <QSqlQuery>
#include <iostream>
#include <string>
#include <vector>

#include "record/calibration_store.h"
#include "record/certificate_numbers.h"
#include "record/finished_test_recording.h"
#include "record/pending_records.h"
#include "record/record_connection.h"
#include "record/hand_made_ctd.h"

namespace {

using namespace vantrel;

CalibrationEntry syntheticCalibration(const std::string& serial, int k) {
  std::vector<ChannelRecord> records;
  std::string bytes;
  for (int p = 0; p < 10; ++p) {
    const std::string setpoint = std::to_string(p * 20) + ".000";
    records.push_back(testing_support::handRecord(serial, "PRT", "REF-1", 46000.0 + k,
                                                  {setpoint, setpoint, std::to_string(p * 20) + ".010"}));
    bytes += encodeChannelRecord(records.back());
  }
  return CalibrationFromRecords(records, serial + ".ctd", bytes);
}

int bulk(RecordConnection& record, const std::string& tag, int calibrations, int certificates) {
  int failures = 0;
  const int every = certificates > 0 ? std::max(1, calibrations / certificates) : 0;
  int issued = 0;
  for (int k = 1; k <= calibrations; ++k) {
    const RecordResult result = RecordCalibration(record, syntheticCalibration(tag + "-" + std::to_string(k), k));
    if (result.outcome != RecordOutcome::Recorded) {
      std::cerr << "record_peer: calibration " << k << ": " << result.problem << '\n';
      ++failures;
      continue;
    }
    while (every && issued < certificates && (k % every == 0 || k == calibrations)) {
      IssuedNumber number;
      std::string problem;
      if (!IssueCertificateNumber(record, result.calibrationId, "TC-{year}-{n:4}", "2026-03-01", "peer " + tag, number,
                                  problem)) {
        std::cerr << "record_peer: certificate: " << problem << '\n';
        ++failures;
      } else {
        std::cout << "certificate\t" << number.number << '\n';
      }
      ++issued;
      if (k != calibrations) break;
    }
  }
  return failures ? 1 : 0;
}

int check(RecordConnection& record) {
  std::vector<long long> incomplete;
  std::string problem;
  QSqlQuery count(record.database());
  if (!IncompleteCalibrations(record, incomplete, problem) || !count.exec("SELECT COUNT(*) FROM calibrations") ||
      !count.next()) {
    std::cerr << "record_peer: " << problem << '\n';
    return 1;
  }
  std::cout << "calibrations\t" << count.value(0).toLongLong() << "\nincomplete\t" << incomplete.size() << '\n';
  return incomplete.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return 2;
  const auto location = ParseRecordSpec(args[0]);
  if (!location.location) {
    std::cerr << "record_peer: " << location.problem << '\n';
    return 2;
  }
  const std::string& mode = args[1];
  if (mode == "queue" || mode == "finish") {
    if (args.size() < 4) return 2;
    const std::vector<std::string> files(args.begin() + 3, args.end());
    if (mode == "queue") {
      std::string problem;
      return AddPendingRecords(args[2], files, problem) ? 0 : 1;
    }
    const RecordingReport report = RecordFinishedTest(*location.location, files, args[2]);
    for (const std::string& line : report.lines) std::cout << line << '\n';
    return report.complete ? 0 : 1;
  }
  std::string problem;
  auto record = RecordConnection::open(*location.location, problem);
  if (!record) {
    std::cerr << "record_peer: " << problem << '\n';
    return 1;
  }
  if (mode == "bulk" && args.size() == 5) return bulk(*record, args[2], std::stoi(args[3]), std::stoi(args[4]));
  if (mode == "check") return check(*record);
  return 2;
}
