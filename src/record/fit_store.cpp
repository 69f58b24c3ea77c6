/*
 * Turns a made fit into three texts and keeps them as one row of the fits table under a
 * calibration. Every double is written with %.17g, so reading a text back gives the same double
 * and the certified numbers can be computed again. RecordFit runs inside a transaction: it first
 * looks for a row with the same calibration, model and coefficients text, and inserts only when
 * there is none, so recording the same fit again adds nothing.
 */
#include "record/fit_store.h"

#include <QSqlQuery>
#include <cstdio>

namespace vantrel {

namespace {

// Seventeen significant digits are enough for any double to read back unchanged, and 40 characters
// hold the longest such form, with sign, decimal point and a three-digit exponent.
std::string exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::string CoefficientsText(const FitResult& fit) {
  std::string text;
  for (const NamedValue& c : fit.coefficients) {
    if (!text.empty()) text += ';';
    text += c.name + '=' + exact(c.value);
    if (c.uncertainty) text += " u=" + exact(*c.uncertainty);
  }
  return text;
}

std::string CovarianceText(const FitResult& fit) {
  std::string text;
  for (double v : fit.covariance) text += (text.empty() ? "" : " ") + exact(v);
  return text;
}

std::string ResidualsText(const FitResult& fit) {
  std::string text;
  for (const PointResidual& r : fit.residuals) {
    if (!text.empty()) text += ';';
    // The stored record index is written one higher, so the point at index 0 appears as "1:".
    text += std::to_string(r.record + 1) + ':' + exact(r.reference) + ':' + exact(r.fitted) + ':' + exact(r.residual);
  }
  return text;
}

bool RecordFit(RecordConnection& record, long long calibrationId, const std::string& model, const FitResult& fit,
               std::string& problem) {
  // A refused fit counts as success with nothing written, so a caller does not report it as a
  // failed recording.
  if (!fit.ok) return true;
  const QString coefficients = QString::fromStdString(CoefficientsText(fit));
  return record.inTransaction(
      [&](std::string& why) {
        QSqlQuery query;
        // Only the coefficients text is compared. Because it keeps every digit, the same fit gives
        // the same text, while a refit that moves any digit is kept as a new row.
        if (!record.run(query, "SELECT 1 FROM fits WHERE calibration_id = ? AND model = ? AND coefficients = ?",
                        {calibrationId, QString::fromStdString(model), coefficients}, why))
          return false;
        // The fit is already kept: the transaction commits with nothing written.
        if (query.next()) return true;
        return record.run(query,
                          "INSERT INTO fits (calibration_id, model, coefficients, covariance, residuals)"
                          " VALUES (?, ?, ?, ?, ?)",
                          {calibrationId, QString::fromStdString(model), coefficients,
                           QString::fromStdString(CovarianceText(fit)), QString::fromStdString(ResidualsText(fit))},
                          why);
      },
      problem);
}

}  // namespace vantrel
