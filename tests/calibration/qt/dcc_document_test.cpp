// The Digital Calibration Certificate: what the writer makes validates against the unchanged DCC
// and D-SI schemas (libxml2, offline), reads back with every number of the CSV's table with its
// unit, U and k, leaves a skipped point out of the results, keeps texts with markup characters and
// non-Latin letters as they were, and a damaged one is refused with the schema's own messages.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>

#include "calibration/certificate_records.h"
#include "calibration/certificate_report.h"
#include "calibration/dcc_check.h"
#include "calibration/qt/certificate_document.h"
#include "calibration/qt/dcc_document.h"
#include "datalogger/channel_record_io.h"
#include "support/qt_test_app.h"
#include "support/temp_folder.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

// Writes three records with markup characters and non-Latin letters in their texts, then gives
// every text field of the certificate options similar characters. Round trips through the XML can
// then be checked against what was given.
class DccDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    // Point 2 skipped; the serial and the memo carry markup characters and non-Latin letters
    // (the record is Latin-1: "Müller").
    std::vector<testing_support::CalibrationPoint> points = {testing_support::steadyPoint(0, 0.010, 0.020, 5),
                                                             testing_support::steadyPoint(50, 49.990, 0.010, 3),
                                                             testing_support::steadyPoint(100, 99.987, -0.015, 4, 0.02)};
    // The skipped second point must be left out of the DCC results;
    // ValidatesAndReadsBackEveryNumberOfTheTable checks this through row.result.
    points[1].skipped = true;
    file_ = folder_.file("run-4-PRT-UUT.ctd");
    for (const testing_support::CalibrationPoint& p : points) {
      ChannelRecord r = testing_support::calibrationRecord(p);
      // 0xDC is the Latin-1 byte for Ü. TextsComeBackAsTheyWereGiven expects this serial back as
      // "S<1>&\"Ü\"" in UTF-8.
      r.unitSerial = "S<1>&\"\xDC\"";  // Latin-1, as the records keep their texts
      // This detail comes back inside a longer text that begins "job ".
      r.unitDetails[1] = "Job <7> & \"8\"";
      ASSERT_EQ(appendChannelRecord(file_, r), "");
    }
    // The certificate line's markup characters must appear, unchanged, as part of some text of the
    // document.
    options_.budget = ParseBudgetFile("reference -50 200 0.020 2\ncertificate 2025-117 <NL> & Co\nstability 0.01\n").budgetFile;
    Laboratory lab;
    lab.name = "Labor Müller & Söhne <Temperatur>";
    lab.address = "Hauptstraße 5, Braunschweig";
    lab.country = "DE";
    lab.email = "lab@example.org";
    lab.accreditation = "D-K-12345";
    lab.signer = "Ωmega \"Quote\" Ünal";
    lab.role = "Head of laboratory";
    options_.issue.laboratory = lab;
    options_.issue.customer = {"ACME <Thermo> & \"Sons\" 東京", "1 Road, Town", "qa@acme.example"};
    options_.issue.number = "2026-0042/ü";
    options_.issue.received = "2026-12-01";
    options_.issue.maker = "Thermo <Werk> & Söhne";
    options_.issue.issued = "2026-12-14";
    FitOptions poly;
    poly.model = FitModel::Poly;
    poly.degree = 1;
    options_.fits = {poly};
    options_.limits = FixedLimit{0.5};
  }

  // The PDF bytes are rendered first and handed to the XML writer. If rendering fails, the failure
  // is recorded and empty bytes are passed, so the XML can still be checked.
  std::string dcc(const CertificateReport& report) {
    std::string error;
    const auto pdf = certificatePdfBytes(report, &error);
    EXPECT_TRUE(pdf) << error;
    return DccXml(report, pdf.value_or(""), "certificate.pdf", "9.9.9");
  }

  testing_support::TempFolder folder_{"dcc"};
  std::string file_;
  CertificateOptions options_;
};

TEST_F(DccDocumentTest, ValidatesAndReadsBackEveryNumberOfTheTable) {
  const CertificateReport report = BuildCertificate(CtdFile::open(file_), options_);
  ASSERT_TRUE(report.refusals.empty());
  // front() is only evaluated when missing is not empty, because the stream after ASSERT_TRUE runs
  // only on failure.
  ASSERT_TRUE(report.missing.empty()) << report.missing.front();
  const DccCheck check = CheckDcc(dcc(report), "c.xml", VANTREL_DCC_SCHEMAS);
  ASSERT_TRUE(check.valid) << (check.messages.empty() ? std::string() : check.messages.front());
  EXPECT_EQ(check.uniqueIdentifier, "2026-0042/ü");
  // Returns the first quantity whose result name and quantity kind both match, or nullptr.
  auto find = [&](const std::string& result, const std::string& quantity) -> const DccQuantity* {
    for (const DccQuantity& q : check.quantities)
      if (q.result == result && q.quantity == quantity) return &q;
    return nullptr;
  };
  for (const CertificateRow& row : report.rows) {
    // Results in the DCC are named "Test point " followed by the row's first cell.
    const std::string result = "Test point " + row.cells[0];
    if (!row.result) {
      EXPECT_FALSE(find(result, "reference")) << "a skipped point is no result";
      continue;
    }
    const DccQuantity* setpoint = find(result, "setpoint");
    const DccQuantity* reference = find(result, "reference");
    const DccQuantity* reading = find(result, "reading");
    const DccQuantity* error = find(result, "error");
    ASSERT_TRUE(setpoint && reference && reading && error) << result;
    // These are string comparisons, so the DCC must carry exactly the CSV's digits, not just equal
    // numbers.
    EXPECT_EQ(setpoint->value, row.cells[1]);
    EXPECT_EQ(reference->value, row.cells[2]);
    EXPECT_EQ(reading->value, row.cells[3]);
    EXPECT_EQ(error->value, row.cells[4]);
    EXPECT_EQ(error->uncertainty, row.cells[5]);
    EXPECT_EQ(error->coverageFactor, row.cells[6]);
    EXPECT_EQ(error->coverageProbability, "0.9545");
    for (const DccQuantity* q : {setpoint, reference, reading, error}) EXPECT_EQ(q->unit, "\\degreecelsius");
  }
  // The fitted coefficients with their standard uncertainties (k = 1).
  const DccQuantity* slope = nullptr;
  // The last coefficient named C is taken. It must equal the fit's third coefficient and have a
  // coverage factor of 1.
  for (const DccQuantity& q : check.quantities)
    if (q.quantity == "coefficient" && q.name == "C") slope = &q;
  ASSERT_TRUE(slope);
  EXPECT_EQ(slope->value, report.fits[0].coefficients[2].value);
  EXPECT_EQ(slope->coverageFactor, "1");
}

TEST_F(DccDocumentTest, TextsComeBackAsTheyWereGiven) {
  const CertificateReport report = BuildCertificate(CtdFile::open(file_), options_);
  const std::string xml = dcc(report);
  EXPECT_TRUE(CheckDcc(xml, "c.xml", VANTREL_DCC_SCHEMAS).valid);
  // Every text of the document as an XML reader gives it back.
  std::vector<std::string> texts;
  // readNext turns escaped characters back into plain ones. Collecting every Characters token
  // therefore gives the texts as a reader sees them.
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::Characters) texts.push_back(reader.text().toString().toStdString());
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  for (const char* given : {"Labor Müller & Söhne <Temperatur>", "ACME <Thermo> & \"Sons\" 東京", "Ωmega \"Quote\" Ünal",
                            "2026-0042/ü", "S<1>&\"Ü\"", "Thermo <Werk> & Söhne"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), given), texts.end()) << given;
  auto inSomeText = [&](const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(inSomeText("2025-117 <NL> & Co"));
  EXPECT_TRUE(inSomeText("job Job <7> & \"8\""));
}

TEST_F(DccDocumentTest, ADamagedCertificateIsRefusedWithTheSchemasMessages) {
  const CertificateReport report = BuildCertificate(CtdFile::open(file_), options_);
  std::string xml = dcc(report);
  // Without its unique identifier, with a letter for a number, and not XML at all.
  struct Case {
    std::string xml;
    const char* phrase;
  };
  std::string noIdentifier = xml;
  // 23 is the length of "</dcc:uniqueIdentifier>", so the element is erased from its opening tag
  // to the end of its closing tag.
  const std::size_t at = noIdentifier.find("<dcc:uniqueIdentifier>");
  noIdentifier.erase(at, noIdentifier.find("</dcc:uniqueIdentifier>") + 23 - at);
  std::string letter = xml;
  // 10 is the length of "<si:value>", so the first character of the first value is replaced by the
  // letter x.
  const std::size_t value = letter.find("<si:value>") + 10;
  letter.replace(value, 1, "x");
  const Case cases[] = {{noIdentifier, "uniqueIdentifier"},
                        {letter, "element value"},
                        {xml.substr(0, xml.size() / 2), "not well-formed"}};
  for (const Case& c : cases) {
    const DccCheck check = CheckDcc(c.xml, "damaged.xml", VANTREL_DCC_SCHEMAS);
    EXPECT_FALSE(check.valid);
    ASSERT_FALSE(check.messages.empty());
    bool named = false;
    // It is enough for any one of the messages to contain the phrase.
    for (const std::string& m : check.messages) named = named || m.find(c.phrase) != std::string::npos;
    EXPECT_TRUE(named) << c.phrase << ": " << check.messages.front();
  }
  // With a schema folder that does not exist, even the good document is not reported valid.
  EXPECT_FALSE(CheckDcc(xml, "c.xml", "/nonexistent").valid);
}

}  // namespace
}  // namespace vantrel
