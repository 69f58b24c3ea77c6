/*
 * Stores reference standards with their certificates, and reads back which certificate is in force
 * and how near its due date is. AddStandardCertificate upserts the standard by serial and appends
 * a certificate in one transaction. ListStandards and StandardOn share one SELECT whose column
 * order lineOf reads, and lineOf rates each row with DueStateOn. CheckStandardAtStart builds on
 * StandardOn to turn that rating into the message shown when a test starts.
 */
#include "record/reference_standards.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace vantrel {

namespace {

QVariant text(const std::string& value) { return QString::fromStdString(value); }

// Reads the columns in the order kLatestCertificate selects them; changing that SELECT means
// changing these indices.
StandardLine lineOf(const QSqlQuery& query, const std::string& day) {
  StandardLine line;
  line.serial = query.value(0).toString().toStdString();
  line.model = query.value(1).toString().toStdString();
  line.number = query.value(2).toString().toStdString();
  line.lab = query.value(3).toString().toStdString();
  line.issued = query.value(4).toString().toStdString();
  line.due = query.value(5).toString().toStdString();
  line.state = DueStateOn(line.due, day);
  return line;
}

constexpr const char* kLatestCertificate =
    "SELECT s.serial, s.model, c.number, c.lab, c.issued, c.due FROM standards s"
    " JOIN standard_certificates c ON c.standard_id = s.id";

}  // namespace

std::string TodayText() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

DueState DueStateOn(const std::string& due, const std::string& day) {
  const QDate dueDate = QDate::fromString(QString::fromStdString(due), Qt::ISODate);
  const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
  // Dates compare as calendar days, so the due day itself is still in date and only a later day is
  // overdue. An empty or malformed text on either side also gives Overdue.
  if (!dueDate.isValid() || !date.isValid() || dueDate < date) return DueState::Overdue;
  // daysTo counts whole days ahead: due 30 days after `day` is due soon, 31 days after is ok.
  return date.daysTo(dueDate) <= kDueSoonDays ? DueState::DueSoon : DueState::Ok;
}

std::string DueStateText(DueState state) {
  switch (state) {
    case DueState::Ok: return "ok";
    case DueState::DueSoon: return "due soon";
    case DueState::Overdue: return "overdue";
  }
  // Reached only for a value outside the three, which then reads as overdue, like an unreadable
  // date.
  return "overdue";
}

bool AddStandardCertificate(RecordConnection& record, const StandardCertificate& c, std::string& problem) {
  return record.inTransaction(
      [&](std::string& why) {
        QSqlQuery query;
        // For a serial already known, the model is replaced, but an empty coefficients file keeps
        // the stored one, so recording a certificate without that file does not erase it.
        if (!record.run(query,
                        "INSERT INTO standards (serial, model, coefficients_file) VALUES (?, ?, ?)"
                        " ON CONFLICT (serial) DO UPDATE SET model = excluded.model, coefficients_file ="
                        " CASE WHEN excluded.coefficients_file = '' THEN standards.coefficients_file"
                        " ELSE excluded.coefficients_file END",
                        {text(c.serial), text(c.model), text(c.coefficientsFile)}, why))
          return false;
        // The id is read back by serial because the upsert may have inserted the row or only
        // updated it, and the certificate needs the id either way.
        if (!record.run(query, "SELECT id FROM standards WHERE serial = ?", {text(c.serial)}, why)) return false;
        if (!query.next()) {
          why = record.failure("the standard " + c.serial + " was not stored");
          return false;
        }
        const long long id = query.value(0).toLongLong();
        QSqlQuery insert;
        // recorded_at is the UTC time of this call, while issued and due are the certificate's own
        // dates. A failure here rolls back the standard's upsert as well.
        return record.run(insert,
                          "INSERT INTO standard_certificates (standard_id, number, lab, issued, due, uncertainty,"
                          " recorded_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {id, text(c.number), text(c.lab), text(c.issued), text(c.due), text(c.uncertainty),
                           QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                          why);
      },
      problem);
}

bool ListStandards(RecordConnection& record, const std::string& today, std::vector<StandardLine>& lines,
                   std::string& problem) {
  // Rows are appended to `lines` without clearing it. A standard with no certificate drops out of
  // the JOIN and is not listed.
  QSqlQuery query;
  // The latest certificate of each standard: none issued later, nor on the same day and recorded later.
  if (!record.run(query,
                  std::string(kLatestCertificate) +
                      " WHERE NOT EXISTS (SELECT 1 FROM standard_certificates d WHERE d.standard_id = c.standard_id"
                      " AND (d.issued > c.issued OR (d.issued = c.issued AND d.id > c.id))) ORDER BY s.serial",
                  {}, problem))
    return false;
  while (query.next()) lines.push_back(lineOf(query, today));
  return true;
}

bool StandardOn(RecordConnection& record, const std::string& serial, const std::string& day,
                std::optional<StandardLine>& line, std::string& problem) {
  QSqlQuery query;
  // ISO texts compare as strings in date order, so c.issued <= day keeps certificates issued up to
  // and including `day`. Among those issued on the same day, the higher id wins.
  if (!record.run(query,
                  std::string(kLatestCertificate) +
                      " WHERE s.serial = ? AND c.issued <= ? ORDER BY c.issued DESC, c.id DESC LIMIT 1",
                  {text(serial), text(day)}, problem))
    return false;
  // Cleared first, so a query that succeeds but finds nothing leaves no earlier value behind.
  line.reset();
  if (query.next()) line = lineOf(query, day);
  return true;
}

StartCheck CheckStandardAtStart(RecordConnection& record, const std::string& serial, const std::string& today,
                                std::string& problem) {
  StartCheck check;
  std::optional<StandardLine> line;
  // An empty serial, a failed lookup (with `problem` set) and a standard with no certificate by
  // today all return the empty check, which does not stop the test.
  if (serial.empty() || !StandardOn(record, serial, today, line, problem) || !line) return check;
  if (line->state == DueState::Overdue) {
    check.overdue = true;
    check.message = "The reference standard " + serial + " was due for calibration on " + line->due +
                    " (its certificate " + line->number + "): the test does not start.";
  } else if (line->state == DueState::DueSoon) {
    check.message = "The reference standard " + serial + " is due for calibration on " + line->due +
                    " (its certificate " + line->number + ").";
  }
  return check;
}

}  // namespace vantrel
