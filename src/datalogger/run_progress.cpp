#include "datalogger/run_progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/text_tables.h"
#include "datalogger/channel_record.h"
#include "datalogger/datalogger.h"
#include "datalogger/number_text.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

std::string numberText(double value) { return formatGeneral(value); }

// Newest consecutive entries with status `value`.
int run(const RunFacts& f, std::int32_t value) {
  int n = 0;
  while (n < f.entries && f.status[n] == value) ++n;
  return n;
}

}  // namespace

std::string DurationText(double seconds) {
  // Times are differences of day fractions: a minute can come out a hair short of 60 s.
  const auto total = static_cast<long long>(std::max(0.0, std::floor(seconds + 1e-3)));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

std::string RunProgress::stateText() const {
  switch (phase) {
    case RunPhase::Off: return "Stopped";
    case RunPhase::Paused: return "Paused at point " + std::to_string(point) + " of " + std::to_string(points);
    case RunPhase::LoggingOnly: return Caption(10);
    case RunPhase::NoValidReference: return "Waiting for a valid reference reading";
    case RunPhase::Heating: return "Heating to the set-point " + numberText(setpoint);
    case RunPhase::WaitingForStability:
      return "Waiting for stability: " + std::to_string(count) + " of " + std::to_string(of) + " steady readings";
    case RunPhase::Recording: return "Recording reading " + std::to_string(count) + " of " + std::to_string(of);
    case RunPhase::Parked: return "Parked at " + numberText(setpoint) + " (" + Caption(11) + ")";
    case RunPhase::Complete: return Caption(11);
  }
  return {};
}

std::string RunProgress::timeAtPointText() const {
  if (phase == RunPhase::Off || phase == RunPhase::LoggingOnly) return {};
  return DurationText(secondsAtPoint) + (phase == RunPhase::Parked || phase == RunPhase::Complete ? " since the end"
                                                                                                  : " at this point");
}

std::string RunProgress::timeLeftText() const {
  if (!secondsLeft || !readingsLeft) return {};
  if (*readingsLeft == 0) return "nothing left";
  return "at least " + DurationText(*secondsLeft) + " left (" + std::to_string(*readingsLeft) + " readings)";
}

// The readings a point needs, from the rules of the test step: the reference mean stands only on
// a full window of S valid readings; stability is declared by the S-th passing scan in a row
// (counting the first "pre-stability" scan), which is also the first of the R recorded readings.
// So a fresh point needs S - 1 scans to fill the window, S passing scans to be stable and R - 1
// more: 2S + R - 2 at the least. Each is one logging interval; a failing scan (heating, a spread
// too wide) starts the count again, which is why this is a least time and not a promise.
RunProgress DescribeRun(const RunFacts& f) {
  RunProgress p;
  p.phase = f.base;
  p.point = f.pointIndex + 1;
  p.points = f.points;
  p.setpoint = f.setpoint;
  p.secondsAtPoint = f.secondsAtPoint;
  const int s = f.stabilityCount, r = f.readingsAfterStability;
  const std::int64_t perPoint = 2LL * s + r - 2;
  const int laterPoints = std::max(0, f.points - f.pointIndex - 1);
  const auto setLeft = [&](std::int64_t here) {
    p.readingsLeft = here + laterPoints * perPoint;
    p.secondsLeft = static_cast<double>(*p.readingsLeft) * static_cast<double>(f.intervalMs) / 1000.0;
  };
  switch (f.base) {
    case RunPhase::Off:
    case RunPhase::LoggingOnly:
      return p;
    case RunPhase::Parked:
    case RunPhase::Complete:
      p.readingsLeft = 0;
      p.secondsLeft = 0;
      return p;
    default:
      break;
  }
  if (!f.status || !f.readingValid) return p;

  // Valid reference readings in a row, newest first: how full the mean's window is.
  int valid = 0;
  while (valid < f.entries && f.readingValid[valid]) ++valid;
  const std::int32_t newest = f.status[0];
  if (newest == kStatusPostStability) {
    // The first post-stability scan is reading 1; the point ends with reading R.
    p.count = std::min(run(f, kStatusPostStability), r);
    p.of = r;
    setLeft(r - p.count);
  } else if (newest == kStatusPreStability) {
    p.count = run(f, kStatusPreStability);
    p.of = s;
    setLeft(std::max(0, s - p.count) + r - 1);
  } else {
    // Unstable, or no scan yet: the next passing scan with a full window is the first steady one.
    p.count = 0;
    p.of = s;
    setLeft(std::max(1, s - valid) + s + r - 2);
  }
  if (f.base == RunPhase::Paused) return p;

  // The state of the newest scan. An invalid reading is never "waiting for stability": nothing is
  // judged while the reference is silent.
  if (!f.scanned) {
    p.phase = RunPhase::Heating;
  } else if (!f.newestReading) {
    p.phase = RunPhase::NoValidReference;
  } else if (newest == kStatusPostStability) {
    p.phase = RunPhase::Recording;
  } else {
    const double judged = f.newestMean.value_or(*f.newestReading);
    p.phase = std::fabs(judged - f.setpoint) > f.offsetLimit ? RunPhase::Heating : RunPhase::WaitingForStability;
  }
  return p;
}

RunProgress DescribeRun(const Datalogger& logger, double now) {
  RunFacts f;
  f.pointIndex = logger.TestPointIndex();
  f.points = static_cast<int>(logger.setpointList().size());
  const TestSettings& settings = logger.settings();
  f.stabilityCount = settings.stabilityCount;
  f.readingsAfterStability = settings.readingsAfterStability;
  f.setpoint = logger.CurrentSetpoint();
  f.offsetLimit = parseUserFloat(settings.offsetLimit).value_or(0.5);
  f.intervalMs = LoggingIntervalMs(settings.loggingInterval);
  f.secondsAtPoint = logger.pointStartedAt() > 0 ? (now - logger.pointStartedAt()) * 86400.0 : 0;
  const bool test = logger.testMode() && !logger.setpointList().empty() && logger.ReferenceRow() > 0;
  switch (logger.state()) {
    case Datalogger::State::Off: f.base = RunPhase::Off; break;
    case Datalogger::State::Paused: f.base = test ? RunPhase::Paused : RunPhase::LoggingOnly; break;
    case Datalogger::State::Complete:
      f.base = logger.SetpointInForce() && settings.parkWhenFinished ? RunPhase::Parked : RunPhase::Complete;
      break;
    case Datalogger::State::Running: f.base = test ? RunPhase::Heating : RunPhase::LoggingOnly; break;
  }
  std::array<bool, ChannelRecord::kEntries> valid{};
  if (!logger.records().empty()) {
    const ChannelRecord& first = logger.records().front();
    for (std::size_t i = 0; i < valid.size(); ++i) valid[i] = ValidReading(first.referenceReadings[i]).has_value();
    f.status = first.readingStatus.data();
    f.readingValid = valid.data();
    f.newestReading = ValidReading(first.referenceReadings[0]);
    f.newestMean = ValidReading(first.referenceMeans[0]);
    f.scanned = !(first.readingStatus[0] == kStatusEmpty && first.referenceReadings[0].empty());
  }
  RunProgress p = DescribeRun(f);
  if (p.phase == RunPhase::Parked || p.phase == RunPhase::Complete) p.point = p.points;
  return p;
}

}  // namespace vantrel
