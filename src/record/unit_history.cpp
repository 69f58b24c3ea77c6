/*
 * Reads a unit's calibration points from the record and fits how their error drifts over time.
 * UnitHistory collects the points in date order. DriftPerSetpoint groups them by set-point and
 * fits a least-squares line of error against years at each.
 */
#include "record/unit_history.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace vantrel {

namespace {

constexpr double kDaysPerYear = 365.25;
constexpr double kSameSetpoint = 0.001;

// Reads the start time as UTC and gives days since the epoch with a fraction, so two starts a day
// apart differ by exactly 1.
double daysOf(const std::string& started) {
  QDateTime time = QDateTime::fromString(QString::fromStdString(started), Qt::ISODate);
  time.setTimeSpec(Qt::UTC);
  return static_cast<double>(time.toSecsSinceEpoch()) / 86400.0;
}

}  // namespace

bool UnitHistory(RecordConnection& record, const std::string& serial, const std::optional<std::string>& model,
                 std::vector<HistoryPoint>& points, std::string& problem) {
  QSqlQuery query;
  std::string sql =
      "SELECT c.id, c.started, p.setpoint, p.error FROM calibrations c JOIN units u ON u.id = c.unit_id"
      " JOIN points p ON p.calibration_id = c.id WHERE u.serial = ? AND p.error IS NOT NULL AND p.setpoint IS NOT NULL";
  std::vector<QVariant> values{QString::fromStdString(serial)};
  // A serial alone may match units of several models, whose points then mix in one history.
  if (model) {
    sql += " AND u.model = ?";
    values.push_back(QString::fromStdString(*model));
  }
  if (!record.run(query, sql + " ORDER BY c.started, c.id, p.point", values, problem)) return false;
  while (query.next()) {
    HistoryPoint point;
    point.calibrationId = query.value(0).toLongLong();
    point.started = query.value(1).toString().toStdString();
    point.setpoint = query.value(2).toDouble();
    point.error = query.value(3).toDouble();
    points.push_back(std::move(point));
  }
  return true;
}

std::vector<SetpointDrift> DriftPerSetpoint(const std::vector<HistoryPoint>& points) {
  // Groups keyed by the first set-point seen of each.
  std::vector<std::vector<const HistoryPoint*>> groups;
  std::vector<double> keys;
  for (const HistoryPoint& p : points) {
    std::size_t g = 0;
    while (g < keys.size() && std::fabs(keys[g] - p.setpoint) > kSameSetpoint) ++g;
    if (g == keys.size()) {
      keys.push_back(p.setpoint);
      groups.emplace_back();
    }
    groups[g].push_back(&p);
  }
  std::vector<SetpointDrift> drifts;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    std::set<long long> calibrations;
    double meanT = 0, meanE = 0;
    for (const HistoryPoint* p : groups[g]) {
      calibrations.insert(p->calibrationId);
      meanT += daysOf(p->started) / kDaysPerYear;
      meanE += p->error;
    }
    // Calibrations are counted, not points: a group from one calibration has no drift however many
    // points it holds.
    if (calibrations.size() < 2) continue;
    const double n = static_cast<double>(groups[g].size());
    meanT /= n;
    meanE /= n;
    double stt = 0, ste = 0;
    for (const HistoryPoint* p : groups[g]) {
      const double t = daysOf(p->started) / kDaysPerYear - meanT;
      stt += t * t;
      ste += t * (p->error - meanE);
    }
    if (stt <= 0) continue;
    // Slope = Σt·(e−ē)/Σt² in error units per year. Errors 0.10 and 0.16 from two calibrations
    // 365.25 days apart give t = ±0.5, Σt² = 0.5 and Σt·(e−ē) = 0.03, so 0.06 per year.
    drifts.push_back({keys[g], ste / stt, static_cast<int>(calibrations.size())});
  }
  std::sort(drifts.begin(), drifts.end(), [](const auto& a, const auto& b) { return a.setpoint < b.setpoint; });
  return drifts;
}

}  // namespace vantrel
