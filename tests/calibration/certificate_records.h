#pragma once
// Temperature-data records of a finished calibration, built field by field for the certificate's
// tests and benchmarks: each test point's reference and unit readings (newest first), their means
// as the datalogger writes them, the test's tolerance flags and the unit's details.
#include <cstdio>
#include <string>
#include <vector>

#include "datalogger/channel_record.h"
#include "datalogger/channel_record_io.h"

namespace vantrel::testing_support {

struct CalibrationPoint {
  std::string setpoint;                 // as the record stores it
  std::vector<std::string> reference;   // readings, newest first
  std::vector<std::string> unit;
  std::string referenceMean;            // as stored
  std::string unitMean;
  bool spreadMet = true;
  bool offsetMet = true;
  bool skipped = false;
  std::string rowUnits;                 // the units the channel's row showed ("" in older files)
};

inline ChannelRecord calibrationRecord(const CalibrationPoint& point) {
  ChannelRecord r;
  const int n = static_cast<int>(point.reference.size());
  for (int i = 0; i < n && i < ChannelRecord::kEntries; ++i) {
    r.referenceReadings[i] = point.reference[i];
    r.channelValues[i] = i < static_cast<int>(point.unit.size()) ? point.unit[i] : "";
    r.readingStatus[i] = point.skipped ? kStatusSkipped : kStatusPostStability;
    r.referenceMeans[i] = point.referenceMean;
    r.channelMeans[i] = point.unitMean;
    r.setpoints[i] = point.setpoint;
  }
  r.spreadFlags[0] = point.spreadMet ? 1 : 0;
  r.offsetFlags[0] = point.offsetMet ? 1 : 0;
  r.meanCount = std::to_string(n);
  r.channelLabel = "PRT 2";
  r.unitDetails[kRowUnitsDetail] = point.rowUnits;
  r.unitSerial = "UUT-4711";
  r.unitDetails[0] = "Model 5626";
  r.unitDetails[1] = "JOB-2025-017";
  r.deviceType = 10;  // "Pt100"
  r.referenceSerial = "SPRT-1034";
  r.curveFit = {"0", "0", "1", "0"};
  r.testSettings[8] = "0.05";
  r.testSettings[9] = "0.5";
  r.testMemo = "Bath comparison";
  r.timeStamp = 45698.5;  // 2025-02-10 12:00:00
  return r;
}

// A point whose readings sit exactly at `value` (reference) and `value + error` (unit), with
// `decimals` decimals and `readings` readings; `jitter` moves alternate readings up and down.
inline CalibrationPoint steadyPoint(double setpoint, double value, double error, int readings = 5, double jitter = 0,
                                    int decimals = 3) {
  auto fixed = [decimals](double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return std::string(b);
  };
  CalibrationPoint p;
  char b[40];
  std::snprintf(b, sizeof b, "%.6f", setpoint);
  p.setpoint = b;
  double refSum = 0, unitSum = 0;
  for (int i = 0; i < readings; ++i) {
    const double j = (i % 2 == 0 ? 1 : -1) * (i + 1 == readings && readings % 2 == 1 ? 0 : jitter);
    p.reference.push_back(fixed(value + j));
    p.unit.push_back(fixed(value + error + j));
    refSum += value + j;
    unitSum += value + error + j;
  }
  p.referenceMean = fixed(refSum / readings);
  p.unitMean = fixed(unitSum / readings);
  return p;
}

// Writes the points as a temperature-data file, one record each; "" when written.
inline std::string writeCalibrationFile(const std::string& fileName, const std::vector<CalibrationPoint>& points) {
  for (const CalibrationPoint& p : points)
    if (std::string error = appendChannelRecord(fileName, calibrationRecord(p)); !error.empty()) return error;
  return {};
}

// Ten points from -30 to 150 °C of a unit reading 0.012 °C high plus 0.0001 per degree.
inline std::vector<CalibrationPoint> tenPointRun() {
  std::vector<CalibrationPoint> points;
  for (int k = 0; k < 10; ++k) {
    const double t = -30 + 20 * k;
    points.push_back(steadyPoint(t, t + 0.013 * (k % 3), 0.012 + 0.0001 * t, 6, 0.002));
  }
  return points;
}

}  // namespace vantrel::testing_support
