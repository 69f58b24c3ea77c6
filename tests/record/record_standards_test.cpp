// Reference standards, their certificates and due dates, and certificate numbers, on SQLite or
// PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <set>

#include "record/calibration_store.h"
#include "record/certificate_numbers.h"
#include "record/fit_store.h"
#include "record/finished_test_recording.h"
#include "record/reference_standards.h"
#include "record/start_due_check.h"
#include "record_engine.h"
#include "hand_made_ctd.h"

namespace vantrel {
namespace {

using testing_support::ScratchRecord;

TEST(ReferenceStandards, DueStateByTheCalendar) {
  struct Case {
    const char* due;
    const char* day;
    DueState state;
  };
  // DueSoon runs from 30 days before the due day through the due day itself, and Overdue starts
  // the day after. In the leap case, 2024-01-31 to 2024-02-29 is 29 days, plus one to 2024-03-01
  // makes 30.
  const Case cases[] = {
      {"2026-03-31", "2026-03-31", DueState::DueSoon},  // the due day itself is still in time
      {"2026-03-31", "2026-04-01", DueState::Overdue},
      {"2026-03-31", "2026-03-01", DueState::DueSoon},  // 30 days ahead
      {"2026-03-31", "2026-02-28", DueState::Ok},       // 31 days ahead
      {"2024-03-01", "2024-01-31", DueState::DueSoon},  // 30 days over a leap day
      {"2027-01-01", "2026-12-31", DueState::DueSoon},
      {"not a date", "2026-01-01", DueState::Overdue},  // never "fine" for what cannot be read
  };
  // The trace labels each failure with its due day and today.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.due) + " on " + c.day);
    EXPECT_EQ(DueStateOn(c.due, c.day), c.state);
  }
  EXPECT_EQ(DueStateText(DueState::DueSoon), "due soon");
}

TEST(ReferenceStandards, EachCertificateIsKeptAndTheLatestHolds) {
  ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  std::string problem;
  // As the later checks bear out, the third field is the certificate number, the fifth and sixth
  // are the issued and due days, and the last two are the uncertainty text and the coefficients
  // file.
  ASSERT_TRUE(AddStandardCertificate(*record, {"SPRT-1", "5686", "K-100", "Cal Lab A", "2023-01-10", "2024-01-10",
                                               "-50 to 200 C: U = 0.010 C, k = 2", "/lab/sprt1-2023.txt"},
                                     problem))
      << problem;
  // A second standard with empty optional fields; due 2026-06-01, it reads Ok when listed on
  // 2024-12-20.
  ASSERT_TRUE(AddStandardCertificate(*record, {"PRT-9", "5615", "K-7", "", "2025-06-01", "2026-06-01", "", ""}, problem));
  ASSERT_TRUE(AddStandardCertificate(*record, {"SPRT-1", "5686", "K-200", "Cal Lab A", "2024-01-05", "2025-01-05",
                                               "-50 to 200 C: U = 0.008 C, k = 2", ""},
                                     problem));
  // Each certificate keeps its own uncertainty; a new one without a coefficients file keeps the
  // standard's file.
  QSqlQuery kept(record->database());
  // Ordering by the issued day puts K-100 before K-200, whatever order the rows were stored in.
  ASSERT_TRUE(kept.exec("SELECT c.number, c.uncertainty, s.coefficients_file FROM standard_certificates c"
                        " JOIN standards s ON s.id = c.standard_id WHERE s.serial = 'SPRT-1' ORDER BY c.issued"));
  std::vector<std::string> rows;
  while (kept.next())
    rows.push_back(kept.value(0).toString().toStdString() + "|" + kept.value(1).toString().toStdString() + "|" +
                   kept.value(2).toString().toStdString());
  EXPECT_EQ(rows, (std::vector<std::string>{"K-100|-50 to 200 C: U = 0.010 C, k = 2|/lab/sprt1-2023.txt",
                                            "K-200|-50 to 200 C: U = 0.008 C, k = 2|/lab/sprt1-2023.txt"}));
  std::vector<StandardLine> lines;
  // On 2024-12-20, SPRT-1's latest certificate is due on 2025-01-05, 16 days ahead, so it is
  // DueSoon. The test expects PRT-9 first.
  ASSERT_TRUE(ListStandards(*record, "2024-12-20", lines, problem)) << problem;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].serial, "PRT-9");
  EXPECT_EQ(lines[0].state, DueState::Ok);
  EXPECT_EQ(lines[1].serial, "SPRT-1");
  // The listing shows the latest certificate, not the earlier K-100.
  EXPECT_EQ(lines[1].number, "K-200");
  EXPECT_EQ(lines[1].state, DueState::DueSoon);

  // On a day of the first certificate's time, that one was in force.
  std::optional<StandardLine> then;
  // 2023-06-01 falls between K-100's issue on 2023-01-10 and its due day of 2024-01-10.
  ASSERT_TRUE(StandardOn(*record, "SPRT-1", "2023-06-01", then, problem));
  ASSERT_TRUE(then);
  EXPECT_EQ(then->number, "K-100");
  // A day before any issue still succeeds, but it leaves the optional empty.
  ASSERT_TRUE(StandardOn(*record, "SPRT-1", "2023-01-01", then, problem));
  EXPECT_FALSE(then) << "no certificate had been issued yet";

  // 2025-01-06 is one day past K-200's due day, so the check refuses the start.
  const auto refused = CheckStandardAtStart(*record, "SPRT-1", "2025-01-06", problem);
  EXPECT_TRUE(refused.overdue);
  EXPECT_EQ(refused.message,
            "The reference standard SPRT-1 was due for calibration on 2025-01-05 (its certificate K-200): "
            "the test does not start.");
  // Four days before the due day gives a warning without a refusal.
  const auto warned = CheckStandardAtStart(*record, "SPRT-1", "2025-01-01", problem);
  EXPECT_FALSE(warned.overdue);
  EXPECT_EQ(warned.message, "The reference standard SPRT-1 is due for calibration on 2025-01-05 (its certificate K-200).");
  // Far from the due day, and for a serial with no standard, the check gives no message at all.
  EXPECT_TRUE(CheckStandardAtStart(*record, "SPRT-1", "2024-06-01", problem).message.empty());
  EXPECT_TRUE(CheckStandardAtStart(*record, "UNKNOWN", "2024-06-01", problem).message.empty());
}

// {year} takes the given year and {n:W} pads the counter with zeros to W digits, so 7 gives 0007.
// A pattern needs exactly one {n}, and it is refused when it has an unknown placeholder, a zero
// width or an unbalanced brace.
TEST(CertificateNumbers, PatternsFillYearAndCounter) {
  struct Case {
    const char* pattern;
    long long n;
    const char* number;  // "" for a refused pattern
  };
  const Case cases[] = {
      {"TC-{year}-{n:4}", 7, "TC-2026-0007"},
      {"TC-{year}-{n:4}", 12345, "TC-2026-12345"},  // at least 4 digits, never cut
      {"{n}", 42, "42"},
      {"LAB/{n:6}/{year}", 1, "LAB/000001/2026"},
      {"TC-{year}", 1, ""},
      {"TC-{n}-{n}", 1, ""},
      {"TC-{number}", 1, ""},
      {"TC-{n:0}", 1, ""},
      {"TC-{n", 1, ""},
      {"TC-n}", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string problem;
    const auto number = FormatCertificateNumber(c.pattern, 2026, c.n, &problem);
    EXPECT_EQ(number.value_or(""), c.number);
    // The problem text is filled exactly when no number comes back.
    EXPECT_EQ(problem.empty(), number.has_value());
  }
}

TEST(CertificateNumbers, EachIssueTakesTheNextNumberAndSupersedesTheEarlier) {
  ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  std::vector<std::string> files;
  for (const char* serial : {"U-1", "U-2"}) {
    files.push_back(scratch.folder().file(std::string(serial) + ".ctd"));
    // Two units, each with one point, so RecordFiles yields two calibrations to issue numbers
    // against.
    testing_support::writeHandFile(files.back(), serial, "M", "REF", 46000.0, {{"0.000", "0.0", "0.01"}});
  }
  const auto recorded = RecordFiles(*record, files, "");
  ASSERT_TRUE(recorded.complete);
  std::string problem;
  std::vector<CalibrationLine> lines;
  ASSERT_TRUE(ListCalibrations(*record, std::nullopt, lines, problem));
  ASSERT_EQ(lines.size(), 2u);
  IssuedNumber a, b, again, nextYear;
  // The first issue of the year takes counter 1, revision 1 and supersedes nothing. The next issue
  // in the same year, for the other calibration, takes 2.
  ASSERT_TRUE(IssueCertificateNumber(*record, lines[0].id, "TC-{year}-{n:4}", "2026-02-01", "A. Signer", a, problem))
      << problem;
  ASSERT_TRUE(IssueCertificateNumber(*record, lines[1].id, "TC-{year}-{n:4}", "2026-02-01", "A. Signer", b, problem));
  // Reissuing for the same calibration continues the year's counter at 3, raises the revision to 2
  // and names the number it replaces.
  ASSERT_TRUE(IssueCertificateNumber(*record, lines[0].id, "TC-{year}-{n:4}", "2026-02-03", "A. Signer", again, problem));
  // In a new year the counter starts again at 1, while the new certificate still supersedes the
  // calibration's earlier 2026 number.
  ASSERT_TRUE(IssueCertificateNumber(*record, lines[1].id, "TC-{year}-{n:4}", "2027-01-02", "A. Signer", nextYear, problem));
  EXPECT_EQ(a.number, "TC-2026-0001");
  EXPECT_EQ(a.revision, 1);
  EXPECT_EQ(a.supersedes, "");
  EXPECT_EQ(b.number, "TC-2026-0002");
  EXPECT_EQ(again.number, "TC-2026-0003");
  EXPECT_EQ(again.revision, 2);
  EXPECT_EQ(again.supersedes, "TC-2026-0001");
  EXPECT_EQ(nextYear.number, "TC-2027-0001");
  EXPECT_EQ(nextYear.supersedes, "TC-2026-0002");
  EXPECT_TRUE(SetCertificatePdfHash(*record, again.certificateId, "feed", problem)) << problem;
  // The customer of a certificate becomes its unit's owner; the other unit keeps none.
  ASSERT_TRUE(SetUnitOwner(*record, lines[0].id, "Example Customer Ltd", problem)) << problem;
  QSqlQuery owners(record->database());
  ASSERT_TRUE(owners.exec("SELECT serial, owner FROM units ORDER BY serial"));
  std::vector<std::pair<std::string, std::string>> seen;
  while (owners.next()) seen.emplace_back(owners.value(0).toString().toStdString(), owners.value(1).toString().toStdString());
  const std::string firstSerial = lines[0].unitSerial;
  // An owner never set reads back here as an empty text.
  for (const auto& [serial, owner] : seen) EXPECT_EQ(owner, serial == firstSerial ? "Example Customer Ltd" : "") << serial;
  IssuedNumber refused;
  // The same rule that refuses a pattern without {n} in formatting applies at issue time, and the
  // problem names the missing placeholder.
  EXPECT_FALSE(IssueCertificateNumber(*record, lines[0].id, "TC-{year}", "2026-02-03", "A. Signer", refused, problem));
  EXPECT_NE(problem.find("{n}"), std::string::npos) << problem;
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The record is opened only inside the block and is gone before the checks, which open it again by
// its location.
TEST(StartDueCheck, OverdueStopsTheStartUnlessServiceModeOverridesIt) {
  testing_support::ScratchRecord scratch;
  {
    auto record = scratch.open();
    ASSERT_TRUE(record);
    std::string problem;
    ASSERT_TRUE(AddStandardCertificate(*record, {"REF-5", "5615", "C-5", "", "2025-01-01", "2026-01-31", "", ""}, problem));
  }
  struct Case {
    const char* today;
    bool serviceMode;
    bool refused;
    std::vector<std::string> notices;
  };
  const std::string overdue =
      "The reference standard REF-5 was due for calibration on 2026-01-31 (its certificate C-5): the test does not start.";
  // 2025-12-31 is 31 days ahead of 2026-01-31, so no notice appears; 2026-01-01 is 30 days ahead,
  // so it warns. In service mode the overdue day gives a prefixed notice instead of a refusal.
  const Case cases[] = {
      {"2025-12-31", false, false, {}},
      {"2026-01-01", false, false, {"The reference standard REF-5 is due for calibration on 2026-01-31 (its certificate C-5)."}},
      {"2026-02-01", false, true, {overdue}},
      {"2026-02-01", true, false, {"Service mode overrides: " + overdue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.today) + (c.serviceMode ? " in service mode" : ""));
    const StartDueCheck check = CheckReferenceStandardDue(scratch.location(), "REF-5", c.serviceMode, c.today);
    EXPECT_EQ(!check.refusal.empty(), c.refused);
    EXPECT_EQ(check.notices, c.notices);
    // The override text is set only in the service-mode case, which here falls on the overdue day.
    EXPECT_EQ(check.override, c.serviceMode ? "service mode: " + overdue : "");
  }
  // A record that cannot be reached lets the test start, and says the date was not checked.
  RecordLocation gone;
  // A record path inside a folder that does not exist.
  gone.path = scratch.folder().file("missing-folder/record.sqlite");
  const StartDueCheck unreachable = CheckReferenceStandardDue(gone, "REF-5", false, "2026-02-01");
  EXPECT_TRUE(unreachable.refusal.empty());
  ASSERT_EQ(unreachable.notices.size(), 1u);
  EXPECT_NE(unreachable.notices[0].find("REF-5 is not checked"), std::string::npos) << unreachable.notices[0];
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(FitStore, KeepsEveryDigitOnceAndNothingOfARefusedFit) {
  testing_support::ScratchRecord scratch;
  auto record = scratch.open();
  ASSERT_TRUE(record);
  const std::string file = scratch.folder().file("fit.ctd");
  testing_support::writeHandFile(file, "F-1", "M", "REF", 46000.0, {{"0.000", "0.0", "0.01"}});
  ASSERT_TRUE(RecordFiles(*record, {file}, "").complete);
  FitResult fit;
  fit.ok = true;
  fit.coefficients = {{"A", 0.1, 0.001}, {"B", 1.0 / 3.0, std::nullopt}};
  fit.covariance = {1e-6, -2.5e-7, -2.5e-7, 4e-6};
  fit.residuals = {{0, 0, 0.0, 0.0004, 0.0004}, {1, 3, 100.0, 99.9995, -0.0005}};
  // Each value is written with 17 significant digits, so 1/3 becomes 0.33333333333333331. A
  // coefficient without an uncertainty has no u part.
  EXPECT_EQ(CoefficientsText(fit), "A=0.10000000000000001 u=0.001;B=0.33333333333333331");
  EXPECT_EQ(CovarianceText(fit), "9.9999999999999995e-07 -2.4999999999999999e-07 -2.4999999999999999e-07 3.9999999999999998e-06");
  // Each residual shows its second field plus one (0 gives 1, 3 gives 4) and then its last three
  // fields; the first field does not appear.
  EXPECT_EQ(ResidualsText(fit), "1:0:0.00040000000000000002:0.00040000000000000002;4:100:99.999499999999998:-0.00050000000000000001");
  std::string problem;
  std::vector<CalibrationLine> lines;
  ASSERT_TRUE(ListCalibrations(*record, std::nullopt, lines, problem));
  ASSERT_TRUE(RecordFit(*record, lines[0].id, "poly, degree 1", fit, problem)) << problem;
  // The same fit is recorded twice, yet the query below expects a single row.
  ASSERT_TRUE(RecordFit(*record, lines[0].id, "poly, degree 1", fit, problem)) << problem;
  FitResult refused;
  refused.message = "too few points";
  // A refused fit is accepted by RecordFit, but the test expects it to leave no row behind.
  ASSERT_TRUE(RecordFit(*record, lines[0].id, "poly, degree 3", refused, problem));
  QSqlQuery query(record->database());
  ASSERT_TRUE(query.exec("SELECT model, coefficients FROM fits"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString().toStdString(), "poly, degree 1");
  EXPECT_EQ(query.value(1).toString().toStdString(), CoefficientsText(fit));
  EXPECT_FALSE(query.next());
}

}  // namespace
}  // namespace vantrel
