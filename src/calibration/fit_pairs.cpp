/*
 * Turns the records of an opened .ctd file into FitPoint entries. ReadFitPairs walks every record
 * in order. A record that cannot be read becomes an Unreadable point built from the file's summary
 * texts; any other goes through FitPointOf, which parses the set-point and means, gathers the
 * readings behind each mean with SpreadOf, pairs the scans and decides the skip reason. The first
 * readable record also fills CalibrationDetails, and each readable record overwrites
 * lastTimeStamp. FitPairs then answers counts, used points and left-out lines from its points
 * list.
 */
#include "calibration/fit_pairs.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "datalogger/datalogger.h"
#include "datalogger/number_text.h"
#include "viewer/ctd_file.h"

namespace vantrel {

namespace {

// Digits after the decimal separator ("." or the user's ","), 0 for a whole number or a text
// with an exponent (whose resolution its digits do not tell).
int decimalsOf(std::string_view text) {
  // Only the first separator counts, and counting stops at the first non-digit: "12.345" gives 3,
  // "0,50" gives 2, "1.5 C" gives 1, and "1.2e3" and "20" give 0.
  const std::size_t sep = text.find_first_of(".,");
  if (sep == std::string_view::npos || text.find_first_of("eE") != std::string_view::npos) return 0;
  int n = 0;
  for (std::size_t i = sep + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++n;
  return n;
}

}  // namespace

// record counts from 0 and the name from 1, so record 4 gives "point 5".
std::string PointName(const FitPoint& p) { return "point " + std::to_string(p.record + 1); }

// The classic locale keeps "." whatever the user's locale. Precision 10 in the default format
// gives at most ten significant digits, so 1.0/3 prints as "0.3333333333".
std::string MessageNumber(double value) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  s << value;
  return s.str();
}

// decimals 2 gives 0.005, and decimals 0 gives 0.5.
double ReadingSpread::halfDigit() const { return 0.5 * std::pow(10.0, -decimals); }

std::string SkipReasonText(SkipReason reason) {
  switch (reason) {
    case SkipReason::None: return "used";
    case SkipReason::Skipped: return kSkipLeftText;
    case SkipReason::Silent: return kSkipSilentText;
    case SkipReason::NoReferenceMean: return "no valid reference mean";
    case SkipReason::NoUnitMean: return "no valid unit mean";
    case SkipReason::Unreadable: return "record unreadable";
  }
  // Reached only for a value outside the enumerators, and gives an empty text.
  return {};
}

std::size_t FitPairs::usedCount() const {
  std::size_t n = 0;
  for (const FitPoint& p : points) n += p.used() ? 1 : 0;
  return n;
}

std::vector<const FitPoint*> FitPairs::usedPoints() const {
  std::vector<const FitPoint*> used;
  for (const FitPoint& p : points)
    if (p.used()) used.push_back(&p);
  return used;
}

// Uses the set-point text as stored, or "none" when it is empty; a skipped record 2 gives "point 3
// (set-point 50.0): " followed by the reason's words.
std::vector<std::string> FitPairs::leftOutLines() const {
  std::vector<std::string> lines;
  for (const FitPoint& p : points)
    if (!p.used())
      lines.push_back("point " + std::to_string(p.record + 1) + " (set-point " +
                      (p.setpointText.empty() ? std::string("none") : p.setpointText) + "): " + SkipReasonText(p.skip));
  return lines;
}

ReadingSpread SpreadOf(const ChannelRecord::Texts& texts, const std::array<std::int32_t, ChannelRecord::kEntries>& status,
                       int meanCount, const std::string& meanText) {
  ReadingSpread s;
  // The datalogger takes the mean over the newest `meanCount` entries; without a count, every
  // entry the point recorded.
  const bool counted = meanCount > 0 && meanCount <= ChannelRecord::kEntries;
  // With a valid count, only the first meanCount entries are read, whatever their status. Without
  // one, all kEntries are scanned and entries with status 0 or below are passed over.
  const int n = counted ? meanCount : ChannelRecord::kEntries;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!counted && status[k] <= 0) continue;
    if (const auto v = ValidReading(texts[k])) {
      s.values.push_back(*v);
      // decimals is the largest over the valid readings, so one "20.125" among several "20.12"
      // gives 3.
      s.decimals = std::max(s.decimals, decimalsOf(texts[k]));
    }
  }
  // With no valid reading, the mean text's decimals are used instead, and mean and both deviations
  // stay 0.
  if (s.values.empty()) s.decimals = decimalsOf(meanText);
  if (s.values.empty()) return s;
  double sum = 0;
  for (double v : s.values) sum += v;
  s.mean = sum / static_cast<double>(s.values.size());
  // Sample deviation with n - 1. Readings 20.0, 20.2 and 20.4 give mean 20.2, squares 0.08,
  // standardDeviation sqrt(0.04) = 0.2, and 0.2 / sqrt(3) ≈ 0.115 for the mean.
  if (s.values.size() > 1) {
    double squares = 0;
    for (double v : s.values) squares += (v - s.mean) * (v - s.mean);
    s.standardDeviation = std::sqrt(squares / static_cast<double>(s.values.size() - 1));
    s.standardDeviationOfMean = s.standardDeviation / std::sqrt(static_cast<double>(s.values.size()));
  }
  return s;
}

FitPoint FitPointOf(const ChannelRecord& record, std::size_t k) {
  FitPoint p;
  p.record = k;
  // Entry 0 of each per-entry array supplies the set-point, both means, the status and the two
  // tolerance flags.
  p.setpointText = record.setpoints[0];
  p.setpoint = ValidReading(record.setpoints[0]);
  p.referenceMeanText = record.referenceMeans[0];
  p.unitMeanText = record.channelMeans[0];
  p.status = record.readingStatus[0];
  p.offsetMet = record.offsetFlags[0] != 0;
  p.spreadMet = record.spreadFlags[0] != 0;
  // A count that is not an integer or lies outside 1 to kEntries leaves meanCount at 0, which
  // SpreadOf and the scan loop below treat as no count.
  if (const auto count = ParseInteger(record.meanCount); count && *count > 0 && *count <= ChannelRecord::kEntries)
    p.meanCount = static_cast<int>(*count);
  p.referenceReadings = SpreadOf(record.referenceReadings, record.readingStatus, p.meanCount, p.referenceMeanText);
  p.unitReadings = SpreadOf(record.channelValues, record.readingStatus, p.meanCount, p.unitMeanText);
  const int window = p.meanCount > 0 ? p.meanCount : ChannelRecord::kEntries;
  // Scans pair the reference and unit readings at the same entry index, under the same window rule
  // as SpreadOf. An entry where either text is not a valid reading is dropped from the scans but
  // can still count in the other column's spread.
  for (int i = 0; i < window; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (p.meanCount == 0 && record.readingStatus[k] <= 0) continue;
    const auto r = ValidReading(record.referenceReadings[k]);
    const auto u = ValidReading(record.channelValues[k]);
    if (r && u) p.scans.push_back({*r, *u});
  }

  const auto reference = ValidReading(record.referenceMeans[0]);
  const auto unit = ValidReading(record.channelMeans[0]);
  bool skipped = false;
  // Any entry with the skipped status marks the whole point, and this is tested before the means,
  // so a skipped point with good means is still left out. Silent is chosen when HasSilentReadings
  // reports it.
  for (std::int32_t s : record.readingStatus) skipped = skipped || s == kStatusSkipped;
  if (skipped) p.skip = HasSilentReadings(record) ? SkipReason::Silent : SkipReason::Skipped;
  else if (!reference) p.skip = SkipReason::NoReferenceMean;
  else if (!unit) p.skip = SkipReason::NoUnitMean;
  // reference and unit are set whenever their means parse, even for a point that is left out.
  if (reference) p.reference = *reference;
  if (unit) p.unit = *unit;
  return p;
}

FitPairs ReadFitPairs(const CtdFile& file) {
  FitPairs pairs;
  pairs.fileName = file.fileName();
  pairs.problem = file.problem();
  // readable needs at least one record. A file that opens but holds none returns with no points
  // and gets a problem text below when the file gave none.
  pairs.readable = file.readable() && file.recordCount() > 0;
  if (!file.readable()) return pairs;
  if (file.recordCount() == 0 && pairs.problem.empty())
    pairs.problem = file.fileName() + " holds no test point";
  bool haveDetails = false;
  for (std::size_t k = 0; k < file.recordCount(); ++k) {
    const std::optional<ChannelRecord> record = file.record(k);
    if (!record) {
      FitPoint p;
      p.record = k;
      // The summary at the same index supplies the texts the unreadable point keeps for listings.
      const TestPointSummary& summary = file.summaries()[k];
      p.setpointText = summary.setpoint;
      p.referenceMeanText = summary.referenceMean;
      p.unitMeanText = summary.channelMean;
      p.skip = SkipReason::Unreadable;
      pairs.points.push_back(std::move(p));
      continue;
    }
    pairs.points.push_back(FitPointOf(*record, k));
    // Overwritten by each readable record, so it ends as the last readable point's time.
    pairs.details.lastTimeStamp = record->timeStamp;
    // Details come from the first readable record only.
    if (haveDetails) continue;
    haveDetails = true;
    CalibrationDetails& d = pairs.details;
    d.unitSerial = record->unitSerial;
    d.model = record->unitDetails[0];
    d.jobReference = record->unitDetails[1];
    d.deviceType = record->deviceType;
    const auto& names = DeviceTypeNames();
    // A negative index, or one past the end of DeviceTypeNames(), leaves deviceTypeName empty.
    if (record->deviceType >= 0 && static_cast<std::size_t>(record->deviceType) < names.size())
      d.deviceTypeName = names[static_cast<std::size_t>(record->deviceType)];
    d.referenceSerial = record->referenceSerial;
    d.referenceCoeffs = record->curveFit;
    d.channelLabel = record->channelLabel;
    d.rowUnits = record->unitDetails[kRowUnitsDetail];
    d.comparisonFile = record->comparisonFile;
    d.testMemo = record->testMemo;
    // The tolerance settings are copied as their stored texts, without parsing.
    d.spreadTolerance = record->testSettings[8];
    d.offsetLimit = record->testSettings[9];
    d.timeStamp = record->timeStamp;
  }
  return pairs;
}

// The file is opened and read within this call, and a failure shows in readable and problem.
FitPairs ReadFitPairs(const std::string& fileName) { return ReadFitPairs(CtdFile::open(fileName)); }

}  // namespace vantrel
