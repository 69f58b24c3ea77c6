#pragma once
// Where a run is, for a technician who walks past: the state of the test (heating to the
// set-point, waiting for stability, recording reading k of n, parked, complete), how long the
// current point has taken and how long the rest will take at least.
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

class Datalogger;

enum class RunPhase {
  Off,                  // not logging
  Paused,
  LoggingOnly,          // "Datalogging Only": no test
  NoValidReference,     // the reference's newest reading is invalid: nothing can be judged
  Heating,              // the reference is outside set-point ± offset limit
  WaitingForStability,  // within the limits, not yet steady for long enough
  Recording,            // stable: reading k of n is recorded
  Parked,               // "Test Complete", the source parked and logged on
  Complete,             // "Test Complete", logged on
};

struct RunProgress {
  RunPhase phase = RunPhase::Off;
  int point = 0, points = 0;      // test point (from 1) and how many
  // Recording: reading k of n recorded; WaitingForStability: k of n steady readings (the n-th
  // declares stability and is the first recorded reading).
  int count = 0, of = 0;
  double setpoint = 0;            // in force (the parking temperature once parked)
  double secondsAtPoint = 0;      // since the point was entered (or the test completed)
  // Readings the test still needs at the least (this point and every later one), and the time
  // they take at the logging interval; none when no test runs.
  std::optional<std::int64_t> readingsLeft;
  std::optional<double> secondsLeft;

  // "Heating to the set-point 200", "Waiting for stability: 4 of 10 steady readings",
  // "Recording reading 2 of 3", "Parked at 25.0", "Test Complete", ...
  std::string stateText() const;
  // "0:12:30 at this point" ("" when no test runs).
  std::string timeAtPointText() const;
  // "at least 1:05:00 left (84 readings)" ("" when no test runs).
  std::string timeLeftText() const;
};

// "H:MM:SS" of a duration (negative counts as 0).
std::string DurationText(double seconds);

// What the run-state panel needs to know of a test point, plain, so that every state can be
// told apart in a table of cases.
struct RunFacts {
  RunPhase base = RunPhase::Off;   // Off, Paused, LoggingOnly, Complete or Parked; otherwise the
                                   // test runs and the phase comes from the readings below
  int pointIndex = 0, points = 0;
  int stabilityCount = 10, readingsAfterStability = 3;
  double setpoint = 0, offsetLimit = 0.5;
  std::int64_t intervalMs = 15000;
  double secondsAtPoint = 0;
  // Newest first, of the current point: status of each scan, and whether the reference reading
  // and the reference mean of it were valid (a mean stands only on a full window).
  const std::int32_t* status = nullptr;      // ChannelRecord::kEntries entries
  const bool* readingValid = nullptr;
  std::optional<double> newestReading, newestMean;
  // False before the point's first scan: the source is on its way to the new set-point.
  bool scanned = true;
  int entries = 20;
};
RunProgress DescribeRun(const RunFacts& facts);
// The facts of a datalogger at wall time `now` (days).
RunProgress DescribeRun(const Datalogger& logger, double now);

}  // namespace vantrel
