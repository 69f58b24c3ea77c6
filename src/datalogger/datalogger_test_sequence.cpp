// Start, Pause and Stop, and the calibration test: stability of the reference, the readings
// recorded per test point, stepping through the set-points and parking the source.
#include <algorithm>
#include <cmath>

#include "base/text_tables.h"
#include "datalogger/channel_record_io.h"
#include "datalogger/ctd_naming.h"
#include "datalogger/datalogger.h"
#include "datalogger/number_text.h"
#include "datalogger/reference_serial.h"
#include "datalogger/store_file.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

// A set-point in force never has more than two decimals.
double roundToHundredths(double value) {
  return parseUserFloat(formatFixed(value, 2)).value_or(value);
}

std::string pointText(int k, std::size_t n) {
  return "Point " + std::to_string(k) + " of " + std::to_string(n);
}

std::string notANumberText(const std::string& field, const std::string& text) {
  return field + " \"" + text + "\": " + Message(MessageId::NotAValidNumber);
}

}  // namespace

bool Datalogger::start() {
  if (state_ == State::Running) return true;
  // After "Test Complete" the parked source was logged on into the finished block; a new test
  // starts a new one.
  if (state_ == State::Complete) storeFileBase_.clear();
  const bool resumed = state_ == State::Paused && !storeFileBase_.empty();
  auto refuse = [this] {
    state_ = State::Off;
    storeFileBase_.clear();
    nextScanDue_ = Caption(13);
    notify();
    return false;
  };

  reportSerialCharacters();
  stabilityReached_ = false;
  backRequested_ = forwardRequested_ = false;
  spreadTol_ = settings_.spreadTolerance;
  offsetTol_ = settings_.offsetLimit;

  testMode_ = true;
  if ((setpointRow_ == 0 && !settings_.setTemperatureManually) || referenceRow_ == 0) {
    // A choice lost with its channel says why it is asked for again.
    const std::string lost = lostChoicesText();
    if (!host_.askYesNo(lost.empty() ? Message(MessageId::DataloggingOnlyQuestion) : lost + "\r\n\r\n" + Message(MessageId::DataloggingOnlyQuestion))) return refuse();
    testMode_ = false;
    setpointList_.clear();
    pointBanner_ = Caption(10);
  }
  if (testMode_ && !validateStartSettings()) return refuse();
  if (testMode_ && !host_.refuseTestStart(ReferenceSerialOfRecords(reference_.serialNumber, referenceRowSerial())).empty())
    return refuse();
  // Details typed for a unit whose channel is not in the table would not reach its records.
  if (const std::string unplaced = unplacedUnitsText(); testMode_ && !unplaced.empty() &&
      !host_.askYesNo(unplaced + "\r\n\r\nStart the test without them? Their records would be written without these "
                                 "details."))
    return refuse();
  if (!chooseStoreFiles()) return refuse();

  setupRecords();
  testCtdFiles_.clear();
  if (trend_) trend_->reset();
  testPointIndex_ = 0;
  if (!resumed) events_.clear();
  eventsErrorShown_ = false;
  referenceSilent_ = false;
  pointStartedAt_ = clock_.now();
  logEvent(EventKind::Operator, std::string(resumed ? "Start after Pause" : "Start") +
                                    (testMode_ ? "" : " (datalogging only)"));
  // Silent already: the log says so, so that its "answers again" has a beginning.
  if (!resumed)
    for (const std::string& name : silentDevices_) logEvent(EventKind::Silent, name + " is silent");
  if (testMode_) {
    if (settings_.setTemperatureManually) host_.inform("Please change setpoint to " + setpointList_[0]);
    currentSetpoint_ = roundToHundredths(*parseUserFloat(setpointList_[0]));
    setpointInForce_ = true;
    pointBanner_ = pointText(1, setpointList_.size());
    logEvent(EventKind::Point, pointEventText(0) + " entered");
  }

  copyTableToLastScan(false);
  lastScan_ = Caption(12);
  lastScanMs_ = clock_.nowMs();
  lastScanWall_ = clock_.now();
  scanNowRequested_ = false;
  state_ = State::Running;
  refreshSetpointBanner();
  tick();
  return true;
}

// The set-point list and the limits are checked before anything is asked or written, so that a
// text that is not a number stops Start with a message instead of blocking every test step.
bool Datalogger::validateStartSettings() {
  std::vector<std::string> list(settings_.setpoints.begin(),
                                settings_.setpoints.begin() + settings_.numberOfTestPoints);
  for (const std::string& entry : list) {
    const auto value = parseUserFloat(entry);
    if (!value || !SetpointFitsRecord(*value)) {
      host_.inform((entry.empty() ? std::string("BLANK") : entry) + " " + Message(MessageId::SetpointNotValid));
      return false;
    }
  }
  const auto spread = parseUserFloat(settings_.spreadTolerance);
  if (!spread) {
    host_.inform(notANumberText("Spread Tolerance", settings_.spreadTolerance));
    return false;
  }
  const auto offset = parseUserFloat(settings_.offsetLimit);
  if (!offset) {
    host_.inform(notANumberText("Offset Limit", settings_.offsetLimit));
    return false;
  }
  const auto parking = parseUserFloat(settings_.parkingTemperature);
  if (settings_.parkWhenFinished && (!parking || !SetpointFitsRecord(*parking))) {
    host_.inform(notANumberText("Setpoint Parking Temperature", settings_.parkingTemperature));
    return false;
  }
  spreadLimit_ = *spread;
  offsetLimit_ = *offset;
  setpointList_ = std::move(list);
  return true;
}

bool Datalogger::chooseStoreFiles() {
  if (!storeFileBase_.empty()) return true;  // Start after Pause continues the same files
  host_.inform(Message(MessageId::ConnectInstrumentsFirst));
  const std::optional<DataFolderChoice> choice = host_.chooseDataFolder();
  if (!choice) return false;
  std::string base = choice->folder;
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  base += choice->name;
  if (files_.exists(storeFileName(base)) && !host_.askYesNo(Message(MessageId::DataBlockMayExist))) return false;
  storeFileBase_ = base;
  comparisonFile_ = choice->comparisonFile ? base + ".mpf" : std::string();
  captureAtStability_ = settings_.captureAtStability;
  dataFiles_.clear();
  return true;
}

void Datalogger::reportSerialCharacters() {
  std::vector<std::string> serials;
  serials.reserve(units_.size());
  for (const UnitUnderTest& unit : units_) serials.push_back(unit.serialNumber);
  for (const std::string& notice : serialChangeNotices(serials)) host_.inform(notice);
  if (const std::string conflict = ReferenceSerialConflict(reference_.serialNumber, referenceRowSerial()); !conflict.empty())
    host_.inform(conflict);
}

std::string Datalogger::referenceRowSerial() const {
  const auto row = static_cast<std::size_t>(referenceRow_);
  return referenceRow_ > 0 && row - 1 < units_.size() ? units_[row - 1].serialNumber : std::string();
}

void Datalogger::pause() {
  if (state_ != State::Running) return;
  logEvent(EventKind::Operator, "Pause");
  state_ = State::Paused;
  nextScanDue_ = Caption(14);
  notify();
}

void Datalogger::stop() {
  if (state_ != State::Off) logEvent(EventKind::Operator, "Stop");
  state_ = State::Off;
  storeFileBase_.clear();
  nextScanDue_ = Caption(13);
  if (!pending_.empty()) flushPendingLines();
  notify();
}

bool Datalogger::requestBack() {
  if (!confirmLeavingPoint(false)) return false;
  if (state_ != State::Off) logEvent(EventKind::Operator, "Back one set-point");
  backRequested_ = true;
  forwardRequested_ = false;
  return true;
}

bool Datalogger::requestForward() {
  if (!confirmLeavingPoint(true)) return false;
  if (state_ != State::Off) logEvent(EventKind::Operator, "Forward one set-point");
  forwardRequested_ = true;
  backRequested_ = false;
  return true;
}

// Leaving a point before the reference is stable gives no calibration result for it, so the user
// confirms first; a point left after stability keeps its readings as a result.
bool Datalogger::confirmLeavingPoint(bool forward) {
  if (state_ != State::Running || !testStepRuns() || stabilityReached_) return true;
  const int point = testPointIndex_;
  const std::size_t points = setpointList_.size();
  // Forward from the last point ends the test; Back from the first starts that point again.
  const char* step = forward ? (static_cast<std::size_t>(point) + 1 >= points ? "End the test here"
                                                                             : "Move on to the next set-point")
                             : (point == 0 ? "Start this set-point again" : "Go back one set-point");
  const bool silent = !records_.empty() && !ValidReading(records_[0].referenceReadings[0]) &&
                      !records_[0].referenceReadings[0].empty();
  const bool yes = host_.askYesNo(pointText(point + 1, points) +
                                  (silent ? " is not stable: the reference gives no valid reading.\n"
                                          : " is not stable: the reference has not reached stability.\n") +
                                  step +
                                  " and record this point as skipped ?");
  // The cycle runs on while the question is open: a point that ended meanwhile is not the one
  // the user agreed to leave.
  return yes && state_ == State::Running && testPointIndex_ == point;
}

// Every reading of the point, and always the scan that ends it, says the point was skipped: a
// reader looking at any entry, or only at the newest one, cannot take it for a result.
void Datalogger::markPointSkipped() {
  for (ChannelRecord& rec : records_)
    for (std::size_t i = 0; i < rec.readingStatus.size(); ++i)
      if (i == 0 || rec.readingStatus[i] != kStatusEmpty) rec.readingStatus[i] = kStatusSkipped;
}

// A unit or the reference that fell silent while the point was measured leaves means that are
// not what the instrument read (an invalid mark, or the mean of fewer readings than asked for):
// that record is kept, marked as a skipped point is, and never passes for a result. A silent
// reference takes every record of the point with it.
void Datalogger::markSilentRecords() {
  if (records_.empty()) return;
  const bool referenceSilent = referenceRow_ > 0 && SilentReadingsIn(records_[0], false, true);
  for (ChannelRecord& rec : records_) {
    if (!referenceSilent && !SilentReadingsIn(rec, true, false)) continue;
    for (std::size_t i = 0; i < rec.readingStatus.size(); ++i)
      if (i == 0 || rec.readingStatus[i] != kStatusEmpty) rec.readingStatus[i] = kStatusSkipped;
  }
}

std::string Datalogger::pointInProgressText() const {
  if ((state_ != State::Running && state_ != State::Paused) || !testStepRuns()) return {};
  const auto index = static_cast<std::size_t>(testPointIndex_);
  std::string text = pointText(testPointIndex_ + 1, setpointList_.size());
  if (index < setpointList_.size()) text += " (set-point " + setpointList_[index] + ")";
  return text + " is in progress: it will not be recorded.";
}

bool Datalogger::testStepRuns() const {
  return testMode_ && referenceRow_ > 0 && !setpointList_.empty() &&
         (setpointRow_ > 0 || settings_.setTemperatureManually) && !records_.empty();
}

// Judges the scan just taken into the run data.
void Datalogger::testStep() {
  if (!testStepRuns()) {
    backRequested_ = forwardRequested_ = false;
    return;
  }

  // An invalid reference (a -1000 reading, a correction fault, a text that is not a number) or a
  // mean without a full window of valid readings fails both checks: it must never pass for a
  // steady reading, nor count toward stability.
  ChannelRecord& first = records_[0];
  const auto reading = ValidReading(first.referenceReadings[0]);
  const auto mean = ValidReading(first.referenceMeans[0]);
  const bool valid = reading && mean;
  // The reference going silent spoils the point whatever the unit does: said once, and again
  // when it reads.
  if (!reading && !referenceSilent_) {
    referenceSilent_ = true;
    logEvent(EventKind::Lost, "The reference gives no valid reading (" + first.referenceReadings[0] + ")");
  } else if (reading && referenceSilent_) {
    referenceSilent_ = false;
    logEvent(EventKind::Back, "The reference reads again (" + first.referenceReadings[0] + ")");
  }
  bool spreadOk = false, offsetOk = false;
  if (valid) {
    const double spread = std::fabs(*reading - *mean);
    spreadOk = spreadLimit_ > spread;
    offsetOk = currentSetpoint_ - offsetLimit_ <= *mean && *mean <= currentSetpoint_ + offsetLimit_;
    spreadError_ = formatFixed(spread, 4);
    offsetError_ = formatFixed(std::fabs(currentSetpoint_ - *mean), 4);
  } else {
    spreadError_.clear();
    offsetError_.clear();
  }
  for (ChannelRecord& rec : records_) {
    rec.spreadFlags[0] = spreadOk ? 1 : 0;
    rec.offsetFlags[0] = offsetOk ? 1 : 0;
  }

  bool pointEnds = false;
  const int leftIndex = testPointIndex_;
  bool leftEarly = false;
  if (backRequested_ || forwardRequested_) {
    if (forwardRequested_) ++testPointIndex_;
    else if (testPointIndex_ > 0) --testPointIndex_;
    leftEarly = !stabilityReached_;
    if (leftEarly) markPointSkipped();
    pointEnds = true;
  } else {
    const std::int32_t previous = first.readingStatus[0];
    std::int32_t status = previous;
    auto newest = [&](int count, std::int32_t value) {
      for (int i = 0; i < count && i < ChannelRecord::kEntries; ++i)
        if (first.readingStatus[static_cast<std::size_t>(i)] != value) return false;
      return true;
    };
    if (spreadOk && offsetOk) {
      if (previous == kStatusUnstable) {
        status = kStatusPreStability;
      } else if (previous == kStatusPreStability) {
        if (newest(settings_.stabilityCount, kStatusPreStability)) {
          status = kStatusPostStability;
          stabilityReached_ = true;
        }
      } else if (previous == kStatusPostStability) {
        if (newest(settings_.readingsAfterStability, kStatusPostStability)) {
          ++testPointIndex_;
          pointEnds = true;
        }
      }
    } else if (!valid) {
      // A silent reference (or a correction fault, or a mean without a full window of valid
      // readings) says nothing about stability: the reading is unstable, never "pre-stability",
      // and stability must be shown again before the point counts as stable.
      status = kStatusUnstable;
      stabilityReached_ = false;
    } else {
      if (previous == kStatusEmpty) status = kStatusUnstable;
      else if (previous == kStatusPreStability) status = stabilityReached_ ? kStatusPreStability : kStatusUnstable;
      else if (previous == kStatusPostStability) status = kStatusPreStability;
    }
    if (!pointEnds)
      for (ChannelRecord& rec : records_) rec.readingStatus[0] = status;
  }
  if (!pointEnds) return;

  backRequested_ = forwardRequested_ = false;
  const std::size_t points = setpointList_.size();
  bool askManualChange = false;
  bool complete = false;
  if (static_cast<std::size_t>(testPointIndex_) < points) {
    currentSetpoint_ = roundToHundredths(
        parseUserFloat(setpointList_[static_cast<std::size_t>(testPointIndex_)]).value_or(currentSetpoint_));
    setpointInForce_ = true;
    askManualChange = settings_.setTemperatureManually;
    pointBanner_ = pointText(testPointIndex_ + 1, points);
  } else {
    complete = true;
    testPointIndex_ = 0;
    pointBanner_ = Caption(11);
    state_ = State::Complete;
    nextScanDue_ = Caption(13);
    if (settings_.parkWhenFinished)
      if (const auto park = parseUserFloat(settings_.parkingTemperature)) {
        currentSetpoint_ = *park;  // used as entered
        setpointInForce_ = true;
      }
  }
  markSilentRecords();
  logPointEnd(leftIndex, leftEarly);
  // The block stays open after "Test Complete": the parked source is logged on into it until the
  // operator stops, and the next Start asks for a new data block.
  WriteTestPointRecords();
  if (complete && testMode_) host_.testCompleted(testCtdFiles_);
  ResetChannelRecords();
  pointStartedAt_ = clock_.now();
  if (complete)
    logEvent(EventKind::Complete, Caption(11) + (setpointInForce_ && settings_.parkWhenFinished
                                                     ? ": parked at " + settings_.parkingTemperature +
                                                           "; logging goes on until Stop"
                                                     : ": logging goes on until Stop"));
  else
    logEvent(EventKind::Point, pointEventText(testPointIndex_) + " entered");
  refreshSetpointBanner();
  if (askManualChange && !complete) {
    std::string text = "Please change setpoint to " + setpointList_[static_cast<std::size_t>(testPointIndex_)];
    // The test goes on scanning while the operator changes the source.
    if (ticking_) reports_.push_back({std::move(text), false});
    else host_.inform(text);
  }
}

}  // namespace vantrel
