// What makes a certificate one a laboratory can issue: the laboratory file with its line-numbered
// refusals, the items a final certificate cannot lack, and the certificate's own items as the
// CSV's header lines carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "calibration/certificate_issue.h"
#include "calibration/certificate_records.h"
#include "calibration/certificate_report.h"
#include "support/temp_folder.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

// The laboratory text opens with extra bytes before a comment line, ends lines with CR LF, has no
// phone key, and holds ampersands, angle brackets, quotes and non-ASCII letters that the parser
// must keep unchanged.
constexpr const char* kLaboratory =
    "\xEF\xBB\xBF# the laboratory's details\r\n"
    "name=Kalibrierlabor Müller & Söhne <Temperatur>\r\n"
    "address=Hauptstraße 5, 38116 Braunschweig\r\n"
    "country=DE\r\n"
    "email=lab@example.org\r\n"
    "accreditation=D-K-12345-01-00\r\n"
    "signer=Dr. Ωmega \"Quote\" Ünal\r\n"
    "role=Head of laboratory\r\n";

// A key the file leaves out, here the phone, comes back as an empty string rather than a refusal.
TEST(LaboratoryFile, ReadsEveryKeyAndKeepsTheTextsAsWritten) {
  const LaboratoryLoad load = ParseLaboratoryFile(kLaboratory);
  ASSERT_TRUE(load.ok) << load.message;
  const Laboratory& lab = load.laboratory;
  EXPECT_EQ(lab.name, "Kalibrierlabor Müller & Söhne <Temperatur>");
  EXPECT_EQ(lab.address, "Hauptstraße 5, 38116 Braunschweig");
  EXPECT_EQ(lab.country, "DE");
  EXPECT_EQ(lab.email, "lab@example.org");
  EXPECT_EQ(lab.phone, "");
  EXPECT_EQ(lab.accreditation, "D-K-12345-01-00");
  EXPECT_EQ(lab.signer, "Dr. Ωmega \"Quote\" Ünal");
  EXPECT_EQ(lab.role, "Head of laboratory");
}

TEST(LaboratoryFile, RefusesADamagedLineByItsNumber) {
  struct Case {
    std::string text;
    int line;
    const char* phrase;
  };
  const Case cases[] = {
      {"name Lab\n", 1, "is not key=value"},
      {"name=Lab\nmotto=x\n", 2, "is no key of the laboratory file"},
      {"name=Lab\nname=Other\n", 2, "given already on line 1"},
      {"country=Germany\n", 1, "not an ISO 3166 two-letter code"},
      {"country=de\n", 1, "not an ISO 3166 two-letter code"},
      {"email=lab.example.org\n", 1, "not an e-mail address"},
      {"# ok\nname=Lab\x01\n", 2, "not printable UTF-8"},
      {"name=Lab \xC3\n", 1, "not printable UTF-8"},
  };
  for (const Case& c : cases) {
    const LaboratoryLoad load = ParseLaboratoryFile(c.text, "lab.txt");
    EXPECT_FALSE(load.ok) << c.text;
    EXPECT_EQ(load.line, c.line) << c.text;
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the file name and line number.
    EXPECT_EQ(load.message.rfind("lab.txt line " + std::to_string(c.line) + ": ", 0), 0u) << load.message;
    EXPECT_NE(load.message.find(c.phrase), std::string::npos) << load.message;
  }
  // The fixed seed makes the 200 random inputs, each under 120 bytes, the same on every run.
  // Inputs the parser accepts are not checked; any refusal must still name a line of 1 or more.
  std::mt19937 random(35);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(random() % 120, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const LaboratoryLoad load = ParseLaboratoryFile(bytes);
    if (!load.ok) {
      EXPECT_GT(load.line, 0);
    }
  }
  // A file that cannot be opened is told apart from a malformed one by readable being false.
  const LaboratoryLoad missing = LoadLaboratoryFile("/nonexistent/laboratory.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.readable);
}

// The complete issue lacks nothing. Then each case spoils one item on a fresh copy and expects
// that item's wording among the ones reported missing.
TEST(CertificateIssueItems, AFinalCertificateNamesWhatItLacks) {
  CertificateIssue whole;
  whole.laboratory = ParseLaboratoryFile(kLaboratory).laboratory;
  // The customer's third item is left empty, yet the issue still counts as complete, so that item
  // is not required.
  whole.customer = {"ACME <Thermo> & Co", "1 Road, Town", ""};
  whole.number = "2026-0042";
  EXPECT_TRUE(MissingIssueItems(whole).empty());
  struct Case {
    const char* item;
    void (*spoil)(CertificateIssue&);
  };
  // The spoilers are lambdas that capture nothing, so they convert to the plain function pointer
  // in Case. A name of only spaces counts as missing, like an empty one.
  const Case cases[] = {
      {"the laboratory (laboratory file)", [](CertificateIssue& i) { i.laboratory.reset(); }},
      {"the laboratory's e-mail (laboratory file)", [](CertificateIssue& i) { i.laboratory->email.clear(); }},
      {"the customer (--customer)", [](CertificateIssue& i) { i.customer.name = "  "; }},
      {"the customer's address (--customer-address)", [](CertificateIssue& i) { i.customer.address.clear(); }},
      {"the certificate number (--number)", [](CertificateIssue& i) { i.number.clear(); }},
      {"who authorises it (--signer, or signer= in the laboratory file)",
       [](CertificateIssue& i) { i.laboratory->signer.clear(); }},
  };
  // Only membership is checked, so a spoiled item may also bring in other missing items without
  // failing the test.
  for (const Case& c : cases) {
    CertificateIssue issue = whole;
    c.spoil(issue);
    const std::vector<std::string> missing = MissingIssueItems(issue);
    EXPECT_NE(std::find(missing.begin(), missing.end(), c.item), missing.end()) << c.item;
  }
  // A signer given on its own stands for the file's.
  CertificateIssue issue = whole;
  // A signer cleared from the laboratory but given on the issue fills the gap, and Authorisation
  // returns it as the first of its pair.
  issue.laboratory->signer.clear();
  issue.signer = "A. Person";
  EXPECT_TRUE(MissingIssueItems(issue).empty());
  EXPECT_EQ(Authorisation(issue).first, "A. Person");
}

TEST(CertificateIssueItems, DatesAreRealDays) {
  // IsoDate gives back the text only for a real calendar day in four-digit-year, two-digit-month
  // form. 2024-02-29 passes because 2024 is a leap year, while 2026-02-29 and April 31 fail.
  EXPECT_EQ(IsoDate("2024-02-29"), "2024-02-29");
  for (const char* text : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-4-01", "26-04-01", "2026-04-31", "2026/04/01", ""})
    EXPECT_FALSE(IsoDate(text)) << text;
}

TEST(CertificateIssueItems, TheCsvHeadsTheTableWithTheCertificatesItems) {
  testing_support::TempFolder folder("certificate-issue");
  const std::string file = folder.file("run-4-PRT-UUT.ctd");
  ASSERT_EQ(testing_support::writeCalibrationFile(
                file, {testing_support::steadyPoint(0, 0.010, 0.020, 5), testing_support::steadyPoint(50, 49.990, 0.010, 5)}),
            "");
  CertificateOptions options;
  // The budget's first line covers -50 to 60 °C, which holds both reference means, 0.010 and
  // 49.990. Its second line gives the reference's certificate, which the CSV prints as "Its
  // certificate".
  options.budget = ParseBudgetFile("reference -50 60 0.020 2\ncertificate 2025-117 of the National Laboratory\n").budgetFile;
  options.issue.laboratory = ParseLaboratoryFile(kLaboratory).laboratory;
  // The comma and quotes in the customer name make the CSV wrap the field in quotes and double
  // each inner quote, as the expected lines show.
  options.issue.customer = {"ACME, \"Thermo\" & Co", "1 Road, Town", "qa@acme.example"};
  options.issue.number = "2026-0042";
  options.issue.received = "2026-12-01";
  options.issue.issued = "2026-12-14";
  const CertificateReport report = BuildCertificate(CtdFile::open(file), options);
  EXPECT_TRUE(report.refusals.empty());
  EXPECT_TRUE(report.missing.empty()) << report.missing.front();
  const std::string csv = CertificateCsv(report);
  // The calibration date comes from the record's time stamp, not from the issue's received or
  // issued dates.
  for (const char* line : {"certificate number,2026-0042\n", "Laboratory,Kalibrierlabor Müller & Söhne <Temperatur>\n",
                           "Customer,\"ACME, \"\"Thermo\"\" & Co\"\n", "Received,2026-12-01\n", "Calibrated,2025-02-10\n",
                           "Issued,2026-12-14\n", "Its certificate,2025-117 of the National Laboratory\n",
                           "Authorised by,\"Dr. Ωmega \"\"Quote\"\" Ünal\"\n", "Role,Head of laboratory\n",
                           "coverage probability,95.45 %\n"})
    EXPECT_NE(csv.find(line), std::string::npos) << line << csv;
  EXPECT_EQ(csv.find("DRAFT"), std::string::npos);
  // The certificate's items must all come before the blank line that starts the point table.
  EXPECT_LT(csv.find("Role,"), csv.find("\n\npoint,set-point"));

  // Without the budget's certificate line and the number: not final, a draft may.
  options.budget->referenceCertificate.clear();
  options.issue.number.clear();
  options.issue.draft = true;
  const CertificateReport draft = BuildCertificate(CtdFile::open(file), options);
  EXPECT_EQ(draft.missing.size(), 2u);
  EXPECT_TRUE(draft.draft);
  // The draft names what keeps it from being final.
  EXPECT_NE(std::find(draft.notes.begin(), draft.notes.end(), "DRAFT: it lacks the certificate number (--number)."),
            draft.notes.end());
  // A draft's CSV begins with DRAFT in place of the number, then a status line, so it cannot be
  // mistaken for a final certificate.
  EXPECT_EQ(CertificateCsv(draft).rfind("certificate number,DRAFT\nstatus,DRAFT\n", 0), 0u);
}

TEST(CertificateConformity, EachResultIsJudgedByTheRuleAgainstItsLimit) {
  // A Pt100 of class A (wire-wound): ±(0.15 + 0.002·|t|), so ±0.15 at 0 °C, ±0.25 at 50 °C,
  // ±0.35 at 100 °C. U = 2·√(0.05² + 2·(0.0005/√3)²) = 0.100003 °C at every point (the
  // readings do not scatter).
  //   0 °C, error +0.50: beyond 0.15 + U: fail by either rule;
  //   50 °C, error +0.05: within 0.25 - U: pass by either rule;
  //   100 °C, error +0.30: within the limit, but U crosses it: simple pass, guarded conditional.
  //   500 °C lies beyond class A's wire-wound range (-100 °C to 450 °C): no statement.
  testing_support::TempFolder folder("certificate-conformity");
  const std::string file = folder.file("run-4-PRT-UUT.ctd");
  ASSERT_EQ(testing_support::writeCalibrationFile(file, {testing_support::steadyPoint(0, 0.000, 0.50, 5),
                                                          testing_support::steadyPoint(50, 50.000, 0.05, 5),
                                                          testing_support::steadyPoint(100, 100.000, 0.30, 5),
                                                          testing_support::steadyPoint(500, 500.000, 0.10, 5)}),
            "");
  // The class is parsed by name and then looked up in the built-in tolerance table; both steps can
  // fail with an error text.
  const ToleranceClassChoice choice = ParseToleranceClass("A");
  ASSERT_TRUE(choice.name) << choice.error;
  const ToleranceClassLookup classA = FindToleranceClass(*BuiltInToleranceTable().table, *choice.name);
  ASSERT_TRUE(classA.found) << classA.error;
  CertificateOptions options;
  // The reference range reaches 600 °C so that 500 °C still gets an uncertainty; only the
  // tolerance class's own range leaves that point without a statement.
  options.budget = ParseBudgetFile("reference -50 600 0.1 2\n").budgetFile;
  options.limits = *classA.found;
  struct Case {
    DecisionRule rule;
    std::vector<std::string> statements;
  };
  // The two rules differ only at point 3, where U carries the error past the limit: 0.30 + 0.10 is
  // more than 0.35.
  for (const Case& c : {Case{DecisionRule::Simple, {"fail", "pass", "pass", "-"}},
                        Case{DecisionRule::Guarded, {"fail", "pass", "conditional", "-"}}}) {
    options.rule = c.rule;
    const CertificateReport report = BuildCertificate(CtdFile::open(file), options);
    ASSERT_EQ(report.conformity.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(report.conformity[i][4], c.statements[i]) << "point " << i + 1;
    // At point 3 the limit is 0.15 + 0.002·100 = 0.350, printed with three decimals, while the
    // error and U use two.
    EXPECT_EQ(report.conformity[2][1], "0.30");
    EXPECT_EQ(report.conformity[2][2], "0.10");
    EXPECT_EQ(report.conformity[2][3], "0.350");
    // For a point outside the class's range, the limit cell names that range instead of giving a
    // number.
    EXPECT_NE(report.conformity[3][3].find("-100"), std::string::npos) << report.conformity[3][3];
    EXPECT_EQ(report.decisionRule, DecisionRuleStatement(c.rule));
    const std::string csv = CertificateCsv(report);
    // The conformity table follows a blank line, and row 3 is searched only after its heading so
    // it cannot match the main table.
    const std::size_t heading = csv.find("\n\npoint,error (°C),U (°C),limit (±°C),conformity\n");
    ASSERT_NE(heading, std::string::npos) << csv;
    EXPECT_NE(csv.find("\n3,0.30,0.10,0.350," + c.statements[2] + "\n", heading), std::string::npos) << csv;
  }
}

}  // namespace
}  // namespace vantrel
