#pragma once
// A unit's history: its error at each set-point in every calibration, and how that error drifts
// between calibrations, fitted by least squares over time (°C per year of 365.25 days).
#include <optional>
#include <string>
#include <vector>

#include "record/record_connection.h"

namespace vantrel {

struct HistoryPoint {
  long long calibrationId = 0;
  std::string started;  // YYYY-MM-DDTHH:MM:SS
  double setpoint = 0, error = 0;
};

// Every point of the unit that is a calibration result, in date order. `model` narrows a serial
// that two models share.
bool UnitHistory(RecordConnection& record, const std::string& serial, const std::optional<std::string>& model,
                 std::vector<HistoryPoint>& points, std::string& problem);

struct SetpointDrift {
  double setpoint = 0;
  double perYear = 0;
  int calibrations = 0;
};

// The least-squares slope of error against time at each set-point (points within a millikelvin of
// each other are one set-point), in set-point order. A set-point seen in fewer than two
// calibrations, or only at one moment, has no drift.
std::vector<SetpointDrift> DriftPerSetpoint(const std::vector<HistoryPoint>& points);

}  // namespace vantrel
