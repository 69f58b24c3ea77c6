/*
 * Builds a Digital Calibration Certificate as XML text from a CertificateReport, with the PDF
 * certificate embedded as Base64. DccWriter wraps QXmlStreamWriter so that dcc elements go into
 * the DCC namespace and si:real quantities into the SI namespace. Callers must pair each open with
 * a close, because nesting is only ended by end-element calls. DccXml walks the report in a fixed
 * order: administrative data, then measurement results with per-point results and fitted
 * coefficients, then the embedded document. Free helpers look up labelled fields and map report
 * text to D-SI unit strings and conformity statuses.
 */
#include "calibration/qt/dcc_document.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdlib>

namespace vantrel {

namespace {

// The length is passed explicitly, so the whole string is converted instead of stopping at the
// first null byte.
QString q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Writes the DCC's elements in their namespaces; QXmlStreamWriter escapes every text.
class DccWriter {
 public:
  // Auto-formatting puts each element on its own line with a one-space indent. This changes only
  // whitespace between elements.
  explicit DccWriter(QByteArray& out) : xml_(&out) {
    xml_.setAutoFormatting(true);
    xml_.setAutoFormattingIndent(1);
  }

  QXmlStreamWriter& xml() { return xml_; }
  // Element names are Latin-1 literals. Every element opened here needs a matching close().
  void open(const char* name) { xml_.writeStartElement(kDccNamespace, QString::fromLatin1(name)); }
  void close() { xml_.writeEndElement(); }
  void element(const char* name, const std::string& text) { xml_.writeTextElement(kDccNamespace, QString::fromLatin1(name), q(text)); }
  // A dcc:textType: the text in English.
  void text(const char* name, const std::string& content) {
    open(name);
    xml_.writeStartElement(kDccNamespace, QStringLiteral("content"));
    xml_.writeAttribute(QStringLiteral("lang"), QStringLiteral("en"));
    xml_.writeCharacters(q(content));
    xml_.writeEndElement();
    close();
  }
  // A si:real, with its expanded uncertainty when `expanded` is given.
  void real(const std::string& value, const std::string& unit, const std::string& expanded = {},
            const std::string& k = {}, const std::string& probability = {}) {
    xml_.writeStartElement(kSiNamespace, QStringLiteral("real"));
    xml_.writeTextElement(kSiNamespace, QStringLiteral("value"), q(value));
    xml_.writeTextElement(kSiNamespace, QStringLiteral("unit"), q(unit));
    // With no expanded uncertainty, `k` and `probability` are ignored and the whole expandedUnc
    // block is left out.
    if (!expanded.empty()) {
      xml_.writeStartElement(kSiNamespace, QStringLiteral("expandedUnc"));
      xml_.writeTextElement(kSiNamespace, QStringLiteral("uncertainty"), q(expanded));
      xml_.writeTextElement(kSiNamespace, QStringLiteral("coverageFactor"), q(k));
      xml_.writeTextElement(kSiNamespace, QStringLiteral("coverageProbability"), q(probability));
      xml_.writeEndElement();
    }
    xml_.writeEndElement();
  }
  // A dcc:quantity named `name`, marked with `refType` for the reader.
  void quantity(const std::string& refType, const std::string& name, const std::string& value, const std::string& unit,
                const std::string& expanded = {}, const std::string& k = {}, const std::string& probability = {}) {
    open("quantity");
    // Attributes are only accepted right after a start element, so refType has to come before the
    // name and real children.
    xml_.writeAttribute(QStringLiteral("refType"), q(refType));
    text("name", name);
    real(value, unit, expanded, k, probability);
    close();
  }
  // The program itself as a dcc:software.
  void software(const std::string& release) {
    open("software");
    text("name", "Brenlow Vantrel");
    element("release", release);
    close();
  }
  // A dcc:identifications with one serial number given by `issuer`.
  void serialNumber(const char* issuer, const std::string& serial) {
    open("identifications");
    open("identification");
    element("issuer", issuer);
    element("value", serial);
    text("name", "Serial number");
    close();
    close();
  }
  // A dcc:contactType; the address is one line, kept whole as "further".
  void contact(const char* name, const std::string& who, const std::string& email, const std::string& phone,
               const std::string& address, const std::string& country) {
    open(name);
    text("name", who);
    // eMail is written even when the address is empty. Phone is left out when it is empty.
    element("eMail", email);
    if (!phone.empty()) element("phone", phone);
    open("location");
    // An empty "further" is still written when both address and country are empty, so the location
    // element never ends up without children. With address "" and country "GB", only countryCode
    // is written.
    if (!address.empty() || country.empty()) text("further", address);
    if (!country.empty()) element("countryCode", country);
    close();
    close();
  }

 private:
  QXmlStreamWriter xml_;
};

// The first entry with this label wins. An empty string comes back when no entry has the label.
std::string fieldOf(const LabelledTexts& texts, const std::string& label) {
  for (const auto& [l, t] : texts)
    if (l == label) return t;
  return {};
}

// The unit of a fitted coefficient as the fit's form gives it.
std::string coefficientUnit(FitModel model, const std::string& name, const std::string& readingUnit) {
  // A Poly fit on a non-Celsius reading gets \one for every coefficient. On Celsius, A is per °C²,
  // B per °C, C is dimensionless and any other name is in °C. CVD and thermocouple names not
  // matched above fall through to the highest power.
  switch (model) {
    case FitModel::Poly:
      if (readingUnit != "\\degreecelsius") return "\\one";
      if (name == "A") return "\\degreecelsius\\tothe{-2}";
      if (name == "B") return "\\degreecelsius\\tothe{-1}";
      if (name == "C") return "\\one";
      return "\\degreecelsius";
    case FitModel::Cvd:
      if (name == "R0") return "\\ohm";
      if (name == "A") return "\\degreecelsius\\tothe{-1}";
      if (name == "B") return "\\degreecelsius\\tothe{-2}";
      return "\\degreecelsius\\tothe{-4}";
    case FitModel::Thermocouple:
      if (name == "A") return "\\micro\\volt\\per\\degreecelsius";
      if (name == "B") return "\\micro\\volt\\per\\degreecelsius\\tothe{2}";
      return "\\micro\\volt\\per\\degreecelsius\\tothe{3}";
    case FitModel::Its90: return name == "Rwtp" ? "\\ohm" : "\\one";
  }
  // Reached only when `model` holds a value outside the four enumerators.
  return "\\one";
}

// "pass", "fail" or the conditional statement the schema names for a guarded decision.
std::string conformityStatus(const std::string& statement, const std::string& error, const std::string& limit) {
  // Both texts must parse as numbers, because std::stod throws on text that does not. Example:
  // error "-0.12" with limit "0.10" gives 0.12 > 0.10, so the result is "conditionalFail".
  if (statement != "conditional") return statement;
  return std::fabs(std::stod(error)) <= std::stod(limit) ? "conditionalPass" : "conditionalFail";
}

bool isNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  // The whole text must be consumed. "1.5" passes, while "1.5 K" fails because `end` stops at the
  // space. "-" fails because nothing parses and `end` stays on the '-'.
  std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

// Only these two symbols are recognised. Any other unit text, including an empty one, maps to
// degrees Celsius.
std::string DsiUnit(const std::string& unit) {
  if (unit == "Ω") return "\\ohm";
  if (unit == "mV") return "\\milli\\volt";
  return "\\degreecelsius";
}

std::string DccXml(const CertificateReport& report, const std::string& pdf, const std::string& pdfName,
                   const std::string& softwareRelease) {
  QByteArray out;
  DccWriter w(out);
  QXmlStreamWriter& xml = w.xml();
  xml.writeStartDocument();
  // The prefixes are declared before the root element so that it and every later element use dcc:
  // and si: rather than generated prefixes.
  xml.writeNamespace(kDccNamespace, QStringLiteral("dcc"));
  xml.writeNamespace(kSiNamespace, QStringLiteral("si"));
  w.open("digitalCalibrationCertificate");
  xml.writeAttribute(QStringLiteral("schemaVersion"), QString::fromLatin1(kDccSchemaVersion));

  const CertificateIssue& issue = report.issue;
  const Laboratory lab = issue.laboratory.value_or(Laboratory{});
  // The first ten characters of the Calibrated field give the begin date. A shorter field is taken
  // whole.
  const std::string begin = fieldOf(report.dates, "Calibrated").substr(0, 10);
  const std::string calibrated = fieldOf(report.dates, "Calibrated");
  // A field of 24 or more characters is read as a range and its last ten characters give the end
  // date. A shorter one gives an end date equal to the begin date.
  const std::string end = calibrated.size() >= 24 ? calibrated.substr(calibrated.size() - 10) : begin;

  w.open("administrativeData");
  w.open("dccSoftware");
  w.software(softwareRelease);
  w.close();
  w.open("coreData");
  // "ZZ" fills the required country code when the laboratory gives none.
  w.element("countryCodeISO3166_1", lab.country.empty() ? std::string("ZZ") : lab.country);
  w.element("usedLangCodeISO639_1", "en");
  w.element("mandatoryLangCodeISO639_1", "en");
  // An unnumbered report is identified as "DRAFT".
  w.element("uniqueIdentifier", report.number.empty() ? std::string("DRAFT") : report.number);
  if (!issue.received.empty()) w.element("receiptDate", issue.received);
  w.element("beginPerformanceDate", begin);
  w.element("endPerformanceDate", end);
  w.element("performanceLocation", "laboratory");
  w.close();

  w.open("items");
  w.open("item");
  w.text("name", fieldOf(report.unit, "Device type") + " thermometer");
  w.text("description", "Channel " + fieldOf(report.unit, "Channel") + ", job " + fieldOf(report.unit, "Job reference"));
  w.open("manufacturer");
  w.text("name", fieldOf(report.unit, "Maker"));
  w.close();
  w.element("model", fieldOf(report.unit, "Model"));
  w.serialNumber("manufacturer", fieldOf(report.unit, "Serial number"));
  w.close();
  w.close();

  w.open("calibrationLaboratory");
  if (!lab.accreditation.empty()) w.element("calibrationLaboratoryCode", lab.accreditation);
  w.contact("contact", lab.name, lab.email, lab.phone, lab.address, lab.country);
  w.close();

  const auto [signer, role] = Authorisation(issue);
  w.open("respPersons");
  w.open("respPerson");
  w.open("person");
  w.text("name", signer);
  w.close();
  w.element("role", role);
  w.element("mainSigner", "true");
  w.close();
  w.close();

  // The customer has no phone or country, so their location holds only the address as "further",
  // even when it is empty.
  w.contact("customer", issue.customer.name, issue.customer.email, "", issue.customer.address, "");

  w.open("statements");
  w.open("statement");
  w.element("traceable", "true");
  w.text("declaration", fieldOf(report.traceability, "Traceability") + " Reference standard " +
                            fieldOf(report.traceability, "Reference standard") + ", certificate " +
                            (report.referenceCertificate.empty() ? std::string("(not stated)") : report.referenceCertificate) +
                            ".");
  w.close();
  for (const ConformityCells& line : report.conformity) {
    // Points whose decision column is "-" get no conformity statement.
    if (line[4] == "-") continue;
    w.open("statement");
    // This refId uses the same "point" + number form as the result id written below, which ties
    // the statement to that point's result.
    xml.writeAttribute(QStringLiteral("refId"), q("point" + line[0]));
    w.text("declaration", "Point " + line[0] + ": " + report.limitSource + ", limit ±" + line[3] + " °C; " +
                              report.decisionRule);
    // Column 1 is the error and column 3 the limit, and both are only read when the decision is
    // conditional.
    w.element("conformity", conformityStatus(line[4], line[1], line[3]));
    w.close();
  }
  w.close();
  w.close();  // administrativeData

  w.open("measurementResults");
  w.open("measurementResult");
  w.text("name", "Calibration by comparison with a reference standard");
  w.open("usedMethods");
  for (const auto& [label, content] : report.method) {
    w.open("usedMethod");
    w.text("name", label);
    w.text("description", content);
    w.close();
  }
  w.close();
  w.open("usedSoftware");
  w.software(softwareRelease);
  w.close();
  w.open("measuringEquipments");
  w.open("measuringEquipment");
  w.text("name", "Reference standard");
  w.text("description", "Certificate " + (report.referenceCertificate.empty() ? std::string("(not stated)")
                                                                                : report.referenceCertificate));
  w.serialNumber("calibrationLaboratory", fieldOf(report.reference, "Serial number"));
  w.close();
  w.close();
  if (!report.conditions.empty()) {
    w.open("influenceConditions");
    for (const auto& [label, content] : report.conditions) {
      w.open("influenceCondition");
      w.text("name", label);
      w.open("data");
      w.text("text", content);
      w.close();
      w.close();
    }
    w.close();
  }

  const std::string readingUnit = DsiUnit(report.unitReadingUnit);
  w.open("results");
  for (const CertificateRow& row : report.rows) {
    if (!row.result) continue;  // a skipped point is no result
    const CertificateCells& c = row.cells;
    w.open("result");
    xml.writeAttribute(QStringLiteral("id"), q("point" + c[0]));
    w.text("name", "Test point " + c[0]);
    w.open("data");
    // A set-point that is not a plain number, such as a label, is left out rather than written as
    // a quantity.
    if (isNumber(c[1])) w.quantity("setpoint", "Set-point", c[1], "\\degreecelsius");
    w.quantity("reference", "Reference temperature", c[2], "\\degreecelsius");
    w.quantity("reading", "Unit reading", c[3], readingUnit);
    // The expanded uncertainty is written only when both the uncertainty (column 5) and the
    // coverage factor (column 6) are numbers. It is stated at a coverage probability of 0.9545.
    if (isNumber(c[5]) && isNumber(c[6]))
      w.quantity("error", "Error", c[4], "\\degreecelsius", c[5], c[6], "0.9545");
    else
      w.quantity("error", "Error", c[4], "\\degreecelsius");
    w.text("text", "Tolerances " + c[7]);
    w.close();
    w.close();
  }
  for (const CertificateFit& fit : report.fits) {
    // Fits that did not succeed produce no result element.
    if (!fit.fit.ok) continue;
    w.open("result");
    w.text("name", "Fitted coefficients: " + fit.title);
    w.open("data");
    // Name, model and uncertainty come from fit.fit.coefficients, while the value text comes from
    // fit.coefficients at the same index, so both lists must be at least this long.
    for (std::size_t i = 0; i < fit.fit.coefficients.size(); ++i) {
      const NamedValue& k = fit.fit.coefficients[i];
      const std::string unit = coefficientUnit(fit.fit.model, k.name, readingUnit);
      if (k.uncertainty)
        // The standard uncertainty: k = 1, the probability of one standard deviation.
        w.quantity("coefficient", k.name, fit.coefficients[i].value, unit, CoefficientText(*k.uncertainty), "1", "0.6827");
      else
        w.quantity("coefficient", k.name, fit.coefficients[i].value, unit);
    }
    w.close();
    w.close();
  }
  w.close();  // results
  w.close();  // measurementResult
  w.close();  // measurementResults

  w.open("document");
  w.element("fileName", pdfName);
  w.element("mimeType", "application/pdf");
  // The PDF bytes go in as Base64. Base64 is plain ASCII, so the Latin-1 conversion keeps every
  // character.
  xml.writeTextElement(kDccNamespace, QStringLiteral("dataBase64"),
                       QString::fromLatin1(QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size())).toBase64()));
  w.close();
  w.close();
  // All elements have already been closed explicitly by this point. Ending the document finishes
  // the output held in `out`.
  xml.writeEndDocument();
  return out.toStdString();
}

}  // namespace vantrel
