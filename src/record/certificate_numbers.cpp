/*
 * Builds certificate numbers from the laboratory's pattern and a counter row in the record.
 * FormatCertificateNumber expands the pattern and checks it. IssueCertificateNumber validates the
 * pattern first, then, in one transaction, advances the counter for the pattern and year, formats
 * the number and inserts a certificate that supersedes the calibration's latest one. SetUnitOwner
 * and SetCertificatePdfHash each update one column in their own transaction.
 */
#include "record/certificate_numbers.h"

#include <QSqlQuery>

namespace vantrel {

namespace {

QVariant text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

std::optional<std::string> FormatCertificateNumber(const std::string& pattern, int year, long long n,
                                                   std::string* problem) {
  std::string out;
  int counters = 0;
  for (std::size_t i = 0; i < pattern.size();) {
    // A "}" is only valid as the end of a field opened by "{", so a stray one ends the parse.
    if (pattern[i] == '}') {
      if (problem) *problem = "the number pattern \"" + pattern + "\" has a \"}\" without \"{\"";
      return std::nullopt;
    }
    if (pattern[i] != '{') {
      out += pattern[i++];
      continue;
    }
    const auto close = pattern.find('}', i);
    // A "{" with no closing "}" gives an empty field, which falls to the error branch below.
    const std::string field = close == std::string::npos ? "" : pattern.substr(i + 1, close - i - 1);
    if (field == "year") {
      out += std::to_string(year);
    } else if (field == "n" || (field.size() == 3 && field.rfind("n:", 0) == 0 && field[2] >= '1' && field[2] <= '9')) {
      const std::size_t digits = field == "n" ? 1 : static_cast<std::size_t>(field[2] - '0');
      std::string value = std::to_string(n);
      // The width is a minimum: with {n:4}, 7 gives "0007", while 12345 stays "12345".
      if (value.size() < digits) value.insert(0, digits - value.size(), '0');
      out += value;
      ++counters;
    } else {
      if (problem)
        *problem = "the number pattern \"" + pattern + "\" has \"" + pattern.substr(i, close == std::string::npos ? std::string::npos : close - i + 1) +
                   "\"; it knows {year}, {n} and {n:D}";
      return std::nullopt;
    }
    i = close + 1;
  }
  // {year} may appear any number of times, but the counter must appear exactly once.
  if (counters != 1) {
    if (problem) *problem = "the number pattern \"" + pattern + "\" needs exactly one counter {n} or {n:D}";
    return std::nullopt;
  }
  return out;
}

bool IssueCertificateNumber(RecordConnection& record, long long calibrationId, const std::string& pattern,
                            const std::string& issued, const std::string& authorisedBy, IssuedNumber& number,
                            std::string& problem) {
  // The year is the number in the first four characters of `issued`; a shorter or non-numeric
  // start gives 0.
  const int year = issued.size() >= 4 ? std::atoi(issued.substr(0, 4).c_str()) : 0;
  // This trial with counter 1 refuses a bad pattern before any database work. Because the year and
  // pattern are the same, the dereference below always has a value.
  if (!FormatCertificateNumber(pattern, year, 1, &problem)) return false;
  // One counter per pattern and year: a number with the year in it starts again at 1 each year.
  std::string counter = "certificate " + pattern;
  // Every {year} is replaced, so one pattern gets a separate counter row for each year, while a
  // pattern without {year} keeps one counter forever.
  for (std::size_t at; (at = counter.find("{year}")) != std::string::npos;) counter.replace(at, 6, std::to_string(year));
  return record.inTransaction(
      [&](std::string& why) {
        QSqlQuery query;
        // A new counter row starts at 0, so the first number issued from it is 1.
        if (!record.run(query, "INSERT INTO counters (name, value) VALUES (?, 0) ON CONFLICT (name) DO NOTHING",
                        {text(counter)}, why))
          return false;
        // The row lock of this update makes a second bench wait until this transaction ends, and
        // then read the value this one left.
        if (!record.run(query, "UPDATE counters SET value = value + 1 WHERE name = ? RETURNING value", {text(counter)},
                        why) ||
            !query.next()) {
          // `why` is empty only when the update ran but returned no row.
          if (why.empty()) why = record.failure("the certificate counter was not advanced");
          return false;
        }
        const long long n = query.value(0).toLongLong();
        number.number = *FormatCertificateNumber(pattern, year, n);
        QSqlQuery earlier;
        if (!record.run(earlier,
                        "SELECT id, number, revision FROM certificates WHERE calibration_id = ?"
                        " ORDER BY revision DESC, id DESC LIMIT 1",
                        {calibrationId}, why))
          return false;
        QVariant supersedes(QMetaType(QMetaType::LongLong));
        // The output fields are reset so that a reused IssuedNumber does not carry an earlier
        // supersedes value into a first certificate.
        number.revision = 1;
        number.supersedes.clear();
        // The latest certificate is the highest revision, then the highest id. The new one is one
        // revision higher and records that certificate's id and number; without an earlier one,
        // supersedes stays a null integer.
        if (earlier.next()) {
          supersedes = earlier.value(0);
          number.supersedes = earlier.value(1).toString().toStdString();
          number.revision = earlier.value(2).toInt() + 1;
        }
        QSqlQuery insert;
        if (!record.run(insert,
                        "INSERT INTO certificates (calibration_id, number, revision, issued, authorised_by, supersedes)"
                        " VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
                        {calibrationId, text(number.number), number.revision, text(issued), text(authorisedBy),
                         supersedes},
                        why) ||
            !insert.next())
          return false;
        number.certificateId = insert.value(0).toLongLong();
        return true;
      },
      problem);
}

bool SetUnitOwner(RecordConnection& record, long long calibrationId, const std::string& owner, std::string& problem) {
  return record.inTransaction(
      [&](std::string& why) {
        QSqlQuery query;
        // A calibration id that does not exist makes the subquery empty, so no unit is updated and
        // the call still returns the result of run.
        return record.run(query, "UPDATE units SET owner = ? WHERE id = (SELECT unit_id FROM calibrations WHERE id = ?)",
                          {text(owner), calibrationId}, why);
      },
      problem);
}

bool SetCertificatePdfHash(RecordConnection& record, long long certificateId, const std::string& hash,
                           std::string& problem) {
  return record.inTransaction(
      [&](std::string& why) {
        QSqlQuery query;
        // The hash overwrites any earlier one; an unknown certificate id changes no row.
        return record.run(query, "UPDATE certificates SET pdf_hash = ? WHERE id = ?", {text(hash), certificateId}, why);
      },
      problem);
}

}  // namespace vantrel
