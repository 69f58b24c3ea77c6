// The logging cycle: scans at the logging interval, the text store-file, the "Last Scan" table,
// the trend feed and the per-channel run data.
#include <algorithm>
#include <exception>

#include "base/program_folder.h"
#include "base/text_tables.h"
#include "datalogger/ctd_naming.h"
#include "datalogger/datalogger.h"
#include "datalogger/jpeg_capture.h"
#include "datalogger/number_text.h"
#include "datalogger/reference_serial.h"
#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

constexpr const char* kNoReferenceText = "0.000";

// Mean of the valid readings among entries 0 ... n - 1 into `out`; fewer than `minValid` valid
// readings give "-1000". Invalid marks and texts that are not numbers count for nothing.
void meanInto(std::string& out, const ChannelRecord::Texts& entries, int n, int minValid,
              const std::string& format) {
  double sum = 0;
  int count = 0;
  for (int i = 0; i < n && i < ChannelRecord::kEntries; ++i) {
    if (const auto value = ValidReading(entries[static_cast<std::size_t>(i)])) {
      sum += *value;
      ++count;
    }
  }
  if (count == 0 || count < minValid) {
    out = kInvalidReading;
    return;
  }
  FormatWithPatternInto(out, sum / count, format);
}

// Entry i + 1 := entry i, newest first; entry 0 keeps the buffer of the dropped entry 19 so that
// a steady cycle allocates nothing.
template <typename Array>
void shiftDown(Array& entries) {
  std::rotate(entries.begin(), entries.end() - 1, entries.end());
}

template <typename Array>
std::size_t textBytes(const Array& texts) {
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.capacity() + 1;
  return bytes;
}

}  // namespace

// Row of `key` in `keys` (0 = none). Rows shift by a few places when a channel comes or goes, so
// the search starts a little before the row the key had last time and wraps round.
int Datalogger::rowNear(const std::vector<ChannelKey>& keys, const ChannelKey& key, int hint) {
  if (key.empty() || keys.size() < 2) return 0;
  const std::size_t rows = keys.size() - 1;
  std::size_t start = hint > 0 ? static_cast<std::size_t>(hint) : 1;
  start = start > 8 ? start - 8 : 1;
  if (start > rows) start = 1;
  for (std::size_t step = 0; step < rows; ++step) {
    const std::size_t r = 1 + (start - 1 + step) % rows;
    if (keys[r] == key) return static_cast<int>(r);
  }
  return 0;
}

void Datalogger::tick() {
  if (ticking_ || !scansRunning() || appState().ClosingFlag) return;
  {
    struct Flag {
      bool& f;
      ~Flag() { f = false; }
    } flag{ticking_};
    ticking_ = true;

    spreadTol_ = settings_.spreadTolerance;
    offsetTol_ = settings_.offsetLimit;
    const std::int64_t intervalMs = LoggingIntervalMs(settings_.loggingInterval);
    const double intervalDays = LoggingIntervalDays(settings_.loggingInterval);
    const std::int64_t nowMs = clock_.nowMs();
    const double now = clock_.now();

    if (scanNowRequested_) {
      // A triggered scan is logged on top of the regular ones: it leaves their schedule alone
      // and does not touch the run data or the test.
      scanNowRequested_ = false;
      lastScan_ = longTimeText(now);
      copyTableToLastScan(true);
      appendStoreLine();
      if (trend_) {
        trendValues_.resize(lastScan_table_.size() - 1);
        for (std::size_t r = 1; r < lastScan_table_.size(); ++r) trendValues_[r - 1] = lastScan_table_[r][1];
        trend_->appendPoint(trendValues_, now);
      }
    } else if (nowMs - lastScanMs_ >= intervalMs || backRequested_ || forwardRequested_) {
      if (nowMs - lastScanMs_ > 2 * intervalMs) {
        // More than one interval late (a long modal box, a suspended machine): one scan, and the
        // interval starts again from now instead of a burst of catch-up scans.
        lastScanMs_ = nowMs;
        lastScanWall_ = now;
      } else {
        lastScanMs_ += intervalMs;
        lastScanWall_ += intervalDays;
      }
      regularScan();
    }
    if (scansRunning()) nextScanDue_ = longTimeText(lastScanWall_ + intervalDays);
    timeNow_ = longTimeText(now);
  }
  // Boxes come last, once the tick's work is done, and through the host's report, which does not
  // wait for the user: the next scans are due while the box is read.
  std::vector<Report> reports;
  reports.swap(reports_);
  for (const Report& report : reports) host_.report(report.text, report.warning);
  notify();
}

void Datalogger::regularScan() {
  const double now = clock_.now();
  lastScan_ = longTimeText(now);
  copyTableToLastScan(true);
  if (trend_) {
    trendValues_.resize(lastScan_table_.size() - 1);
    for (std::size_t r = 1; r < lastScan_table_.size(); ++r) trendValues_[r - 1] = lastScan_table_[r][1];
    trend_->appendPoint(trendValues_, now);
  }
  appendStoreLine();
  // After "Test Complete" the parked source is only logged: no point is measured.
  if (state_ != State::Running) return;
  updateRecords();
  testStep();
}

void Datalogger::copyTableToLastScan(bool withLogTime) {
  ++loggedDataVersion_;
  lastScan_table_.resize(table_.size());
  LastScanRow& heading = lastScan_table_[0];
  for (int c = 0; c < kLastScanColumns; ++c) heading[static_cast<std::size_t>(c)] = Caption(54 + c);
  std::string time, date;
  if (withLogTime) {
    ++scansTaken_;
    const double now = clock_.now();
    time = longTimeText(now);
    date = shortDateText(now);
  }
  for (std::size_t r = 1; r < table_.size(); ++r) {
    LastScanRow& row = lastScan_table_[r];
    for (std::size_t c = 0; c < 4; ++c) row[c] = table_[r][c];
    row[4] = time;
    row[5] = date;
  }
  lastScanKeys_ = keys_;
}

// ---------------------------------------------------------------------------------------------
// Text store-file.

void Datalogger::appendStoreLine() {
  if (storeFileBase_.empty()) return;
  const std::string path = storeFileName(storeFileBase_);
  if (dataFiles_.empty()) dataFiles_.push_back(path);
  else dataFiles_[0] = path;

  PendingLine pending;
  pending.path = path;
  pending.line.now = clock_.now();
  pending.line.rawStandard = uncorrectedRaw_;
  pending.line.rows.resize(lastScan_table_.size() - 1);
  for (std::size_t r = 1; r < lastScan_table_.size(); ++r) {
    ScanRow& row = pending.line.rows[r - 1];
    row.label = lastScan_table_[r][0];
    row.value = lastScan_table_[r][1];
    row.units = lastScan_table_[r][2];
    row.timeAcquired = lastScan_table_[r][3];
  }
  pending_.push_back(std::move(pending));
  flushPendingLines();
}

// Lines are written in order; a file that cannot be written keeps its lines in memory until it
// can, and the user is told once (again only after it has worked in between).
void Datalogger::flushPendingLines() {
  std::size_t written = 0;
  for (; written < pending_.size(); ++written) {
    const PendingLine& pending = pending_[written];
    std::optional<std::string> error;
    try {
      error = files_.appendStoreLine(pending.path, pending.line);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "write failed";
    }
    if (error) {
      if (!storeErrorShown_) {
        storeErrorShown_ = true;
        reportWriteError(pending.path,
                         *error + "\r\nLogging goes on; the lines are kept and written as soon as "
                                  "the file can be written again.");
      }
      break;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(written));
  if (pending_.empty()) storeErrorShown_ = false;
}

void Datalogger::reportWriteError(const std::string& path, const std::string& reason) {
  std::string text = Message(MessageId::FileSaveProblem) + "\r\n" + path;
  if (!reason.empty() && reason.find(path) == std::string::npos) text += "\r\n" + reason;
  else if (!reason.empty()) text = Message(MessageId::FileSaveProblem) + "\r\n" + reason;
  logEvent(EventKind::WriteError, text);
  if (ticking_) reports_.push_back({std::move(text), true});
  else host_.warn(text);
}

// ---------------------------------------------------------------------------------------------
// Run data.

void Datalogger::setupRecords() {
  ++loggedDataVersion_;
  const std::size_t rows = static_cast<std::size_t>(dataRowCount());
  records_.assign(rows, ChannelRecord{});
  recordKeys_.assign(keys_.begin() + 1, keys_.end());
  recordRows_.resize(rows);
  for (std::size_t p = 0; p < rows; ++p) {
    recordRows_[p] = static_cast<int>(p + 1);
    resetRecord(records_[p], p);
    records_[p].uncorrectedStandard.fill(uncorrectedRaw_);
  }
  stabilityReached_ = false;
}

void Datalogger::updateRecords() {
  if (records_.empty()) return;
  const double now = clock_.now();
  const auto referenceRow = static_cast<std::size_t>(referenceRow_);
  const std::string& referenceText =
      referenceRow_ > 0 && referenceRow < lastScan_table_.size() ? lastScan_table_[referenceRow][1]
                                                                 : std::string(kNoReferenceText);
  const std::string referenceFormat =
      referenceRow_ > 0 ? rowFormats_[referenceRow - 1] : std::string(kNoReferenceText);
  const std::string setpointText = setpointEntryText();
  const int count = records_[0].readingStatus[0] >= kStatusPostStability ? settings_.readingsAfterStability
                                                                          : settings_.stabilityCount;
  const std::string countText = std::to_string(count);

  for (std::size_t p = 0; p < records_.size(); ++p) {
    ChannelRecord& rec = records_[p];
    // Each record follows its channel, wherever the rebuilds have moved it.
    int& row = recordRows_[p];
    row = rowNear(lastScanKeys_, recordKeys_[p], row);
    const auto r = static_cast<std::size_t>(row);
    static const UnitUnderTest kNoUnit;
    const UnitUnderTest& unit = row > 0 && r - 1 < units_.size() ? units_[r - 1] : kNoUnit;

    shiftDown(rec.referenceReadings);
    shiftDown(rec.uncorrectedStandard);
    shiftDown(rec.offsetFlags);
    rec.offsetFlags[0] = rec.offsetFlags[1];
    shiftDown(rec.spreadFlags);
    rec.spreadFlags[0] = rec.spreadFlags[1];
    shiftDown(rec.channelValues);
    shiftDown(rec.setpoints);
    shiftDown(rec.channelMeans);
    shiftDown(rec.referenceMeans);
    shiftDown(rec.readingStatus);
    rec.readingStatus[0] = rec.readingStatus[1];
    std::rotate(rec.reservedInts.begin(), rec.reservedInts.begin() + ChannelRecord::kEntries - 1,
                rec.reservedInts.begin() + ChannelRecord::kEntries);

    rec.referenceSerial = ReferenceSerialOfRecords(reference_.serialNumber, referenceRowSerial());
    rec.unitSerial = unit.serialNumber;
    rec.unitDetails[0] = unit.model;
    rec.unitDetails[1] = unit.jobReference;
    // The units stay with the readings, as the last scan showed them (a channel gone keeps the
    // units it had).
    if (row > 0) rec.unitDetails[kRowUnitsDetail] = lastScan_table_[r][2];
    rec.comments = unit.comments;
    rec.testMemo = memo_;
    rec.comparisonFile = comparisonFile_;
    rec.deviceType = 100;
    const auto& types = DeviceTypeNames();
    for (std::size_t t = 0; t < types.size(); ++t)
      if (types[t] == unit.deviceType) {
        rec.deviceType = static_cast<std::int32_t>(t);
        break;
      }
    rec.timeStamp = now;
    for (std::size_t i = 0; i < 4; ++i) rec.curveFit[i] = reference_.curveFit[i];
    rec.uncorrectedStandard[0].clear();
    rec.blockValues[0].clear();
    rec.reservedInts[0] = 0;
    rec.reservedLongStrings[0].clear();
    rec.testSettings[0] = "0";
    rec.testSettings[1] = "0";
    for (std::size_t i = 0; i < 6; ++i) rec.testSettings[2 + i] = comments_[i];
    rec.testSettings[8] = settings_.spreadTolerance;
    rec.testSettings[9] = settings_.offsetLimit;
    rec.testSettings[10] = "0";

    rec.referenceReadings[0] = referenceText;
    rec.setpoints[0] = setpointText;
    if (row > 0) rec.channelValues[0] = lastScan_table_[r][1];
    else rec.channelValues[0].clear();  // the channel is gone: no reading

    const std::string& format = row > 0 ? rowFormats_[r - 1] : std::string("0.000000");
    meanInto(rec.channelMeans[0], rec.channelValues, count, 1, format);
    if (referenceRow_ > 0)
      // A reference mean stands only on a full window of valid readings.
      meanInto(rec.referenceMeans[0], rec.referenceReadings, count, count, referenceFormat);
    else
      rec.referenceMeans[0] = kNoReferenceText;

    if (p > 0 && rec.channelLabel.find("Indicator") != std::string::npos) {
      rec.spareValues[1] = records_[p - 1].channelMeans[0];
      rec.blockValues[49] = records_[p - 1].channelMeans[0];
      pvMean_ = records_[p - 1].channelMeans[0];
    }
    rec.meanCount = countText;
  }
}

std::string Datalogger::setpointEntryText() const {
  if (setpointRow_ > 0) return FormatWithPattern(currentSetpoint_, rowFormats_[static_cast<std::size_t>(setpointRow_) - 1]);
  if (settings_.setTemperatureManually) return currentPointListText();
  return kNoReferenceText;
}

void Datalogger::resetRecord(ChannelRecord& rec, std::size_t p) {
  for (auto* texts : {&rec.referenceReadings, &rec.channelValues, &rec.referenceMeans,
                      &rec.channelMeans, &rec.setpoints, &rec.uncorrectedStandard})
    for (std::string& text : *texts) text.clear();
  rec.spreadFlags.fill(0);
  rec.offsetFlags.fill(0);
  rec.readingStatus.fill(kStatusEmpty);
  for (std::string& text : rec.blockValues) text.clear();
  for (std::string& text : rec.reservedLongStrings) text.clear();
  for (std::string& text : rec.testSettings) text.clear();
  for (std::string& text : rec.curveFit) text.clear();
  rec.referenceSerial.clear();
  rec.unitSerial.clear();
  rec.reservedInts.fill(0);
  rec.reservedAfterMeanCount = 0;
  rec.reservedLast = 0;
  rec.deviceType = 100;
  rec.timeStamp = clock_.now();
  rec.meanCount.clear();
  // The label of the channel as the table shows it now.
  if (p < recordKeys_.size())
    if (const int row = recordRow(p); row > 0)
      rec.channelLabel = table_[static_cast<std::size_t>(row)][0];
}

int Datalogger::recordRow(std::size_t p) const {
  if (p >= recordKeys_.size() || recordKeys_[p].empty()) return 0;
  return rowNear(keys_, recordKeys_[p], p < recordRows_.size() ? recordRows_[p] : 0);
}

void Datalogger::ResetChannelRecords() {
  ++loggedDataVersion_;
  for (std::size_t p = 0; p < records_.size(); ++p) resetRecord(records_[p], p);
  stabilityReached_ = false;
}

// ---------------------------------------------------------------------------------------------
// End of a test point.

std::string Datalogger::CaptureReferenceText() const {
  const auto row = static_cast<std::size_t>(referenceRow_);
  return referenceRow_ > 0 && row < table_.size() ? table_[row][1] : std::string("None");
}

void Datalogger::WriteTestPointRecords() {
  ++loggedDataVersion_;
  const std::string referenceText = CaptureReferenceText();

  // Serial of each record: its own units-under-test row, not a label match (row 1 would match
  // rows 10 to 19).
  std::vector<std::string> serials(records_.size());
  int referenceRecord = -1;
  for (std::size_t p = 0; p < records_.size(); ++p) {
    const int row = recordRow(p);
    serials[p] = row > 0 && static_cast<std::size_t>(row) - 1 < units_.size()
                     ? units_[static_cast<std::size_t>(row) - 1].serialNumber
                     : std::string(" None");
    if (!referenceKey_.empty() && recordKeys_[p] == referenceKey_) referenceRecord = static_cast<int>(p);
  }

  if (!comparisonFile_.empty()) {
    ComparisonInput input;
    input.records = &records_;
    input.referenceRecord = referenceRecord;
    input.unitSerials = serials;
    for (std::size_t p = 0; p < serials.size(); ++p)
      if (recordRow(p) == 0) input.unitSerials[p] = "?";
    try {
      files_.appendComparisonLine(comparisonFile_, input);
    } catch (...) {
      // The comparison file is a convenience: its failures never stop the records.
    }
  }

  if (dataFiles_.size() > 1) dataFiles_.resize(1);
  for (std::size_t p = 0; p < records_.size(); ++p) {
    const std::string path = ctdFileName(storeFileBase_, p, records_[p].channelLabel, serials[p]);
    dataFiles_.push_back(path);
    std::optional<std::string> error;
    try {
      error = files_.appendRecord(path, records_[p]);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "write failed";
    }
    if (error) reportWriteError(path, *error);
    else host_.reloadViewer(path);
    if (!error && std::find(testCtdFiles_.begin(), testCtdFiles_.end(), path) == testCtdFiles_.end())
      testCtdFiles_.push_back(path);
  }

  const double stamp = clock_.now();
  if (captureAtStability_) {
    const CapturePlan plan = planScreenCapture(storeFileBase_, programFolder(), stamp, referenceText);
    host_.captureScreen(plan.fileName, plan.caption);
  }
  host_.captureWebcams();
  if (!ticking_) notify();
}

std::size_t Datalogger::bytesHeld() const {
  std::size_t bytes = sizeof(*this);
  for (const auto& row : table_) bytes += textBytes(row);
  for (const auto& row : lastScan_table_) bytes += textBytes(row);
  for (const auto* keys : {&keys_, &scratchKeys_, &lastScanKeys_, &recordKeys_})
    for (const ChannelKey& key : *keys) bytes += sizeof(key) + key.channel.capacity() + key.port.capacity();
  bytes += textBytes(rowFormats_) + textBytes(dataFiles_) + textBytes(trendValues_);
  for (const UnitUnderTest& u : units_)
    bytes += sizeof(u) + u.serialNumber.capacity() + u.deviceType.capacity() + u.model.capacity() +
             u.jobReference.capacity() + u.comments.capacity();
  for (const ChannelRecord& rec : records_) {
    bytes += sizeof(rec);
    for (const auto* texts : {&rec.referenceReadings, &rec.uncorrectedStandard, &rec.channelValues,
                              &rec.spareValues, &rec.referenceMeans, &rec.channelMeans, &rec.setpoints})
      bytes += textBytes(*texts);
    bytes += textBytes(rec.blockValues) + textBytes(rec.unitDetails) + textBytes(rec.testSettings) +
             textBytes(rec.curveFit) + rec.comments.capacity() + rec.testMemo.capacity() +
             rec.comparisonFile.capacity() + rec.channelLabel.capacity();
  }
  bytes += recordRows_.capacity() * sizeof(int);
  for (const PendingLine& pending : pending_) {
    bytes += sizeof(pending) + pending.path.capacity();
    for (const ScanRow& row : pending.line.rows)
      bytes += sizeof(row) + row.label.capacity() + row.value.capacity() + row.units.capacity() +
               row.timeAcquired.capacity();
  }
  return bytes;
}

}  // namespace vantrel
