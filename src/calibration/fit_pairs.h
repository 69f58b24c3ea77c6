#pragma once
// The test points of one temperature-data file (".ctd") as calibration pairs: each test point
// gives the reference mean as the true temperature and the channel's mean as the unit's reading,
// with the readings behind both means for their spread. Points the operator skipped, or whose
// reference mean is one of the fault marks (-1000, -2000, -5000), are kept in the list with the
// reason they take no part.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datalogger/channel_record.h"

namespace vantrel {

class CtdFile;

// The readings of one column behind a point's mean: the entries the mean was taken over.
struct ReadingSpread {
  std::vector<double> values;        // valid readings, newest first
  double mean = 0;                   // of `values` (0 when empty)
  double standardDeviation = 0;      // sample standard deviation (n - 1); 0 for fewer than 2
  double standardDeviationOfMean = 0;  // standardDeviation / sqrt(n)
  int decimals = 0;                  // most decimals any reading (or the mean text) was written with
  // Half a digit of the last decimal place: the half-width of the resolution's rectangle.
  double halfDigit() const;
  int count() const { return static_cast<int>(values.size()); }
};

enum class SkipReason {
  None,              // the point takes part
  Skipped,           // the operator left the point before stability
  Silent,            // the point was skipped because an instrument fell silent
  NoReferenceMean,   // the reference mean is missing, not a number or a fault mark
  NoUnitMean,        // the channel mean is missing, not a number or a fault mark
  Unreadable,        // the record could not be read back from the file
};
// "left before the reference was stable", "an instrument was silent", "no valid reference mean",
// ...: the words a listing shows, the same the viewer and the records use.
std::string SkipReasonText(SkipReason reason);

// One scan of the mean window where both the reference and the unit gave a valid reading: the
// two were read in the same bath at the same moment.
struct ScanPair {
  double reference = 0;
  double unit = 0;
};

struct FitPoint {
  std::size_t record = 0;            // the record's place in the file, from 0
  std::string setpointText;          // as stored
  std::optional<double> setpoint;
  std::string referenceMeanText;     // as stored
  std::string unitMeanText;
  double reference = 0;              // reference mean, °C (valid only when used())
  double unit = 0;                   // the unit's mean in its own units (°C, ohms, mV ...)
  ReadingSpread referenceReadings;
  ReadingSpread unitReadings;
  std::vector<ScanPair> scans;       // the mean window's scans, newest first
  int meanCount = 0;                 // readings each mean was taken over, as the record says
  int status = -1;                   // status of entry 0 (2 post-stability, 3 skipped ...)
  // The test's tolerances at the last reading: reference mean within set-point ± offset limit,
  // and reference reading within the spread tolerance of the mean.
  bool offsetMet = false;
  bool spreadMet = false;
  SkipReason skip = SkipReason::None;
  bool used() const { return skip == SkipReason::None; }
};

// What the file says about the unit, the reference and the test, from its first readable record.
struct CalibrationDetails {
  std::string unitSerial;
  std::string model;
  std::string jobReference;
  std::int32_t deviceType = 100;     // index in DeviceTypeNames(), 100 none
  std::string deviceTypeName;        // "Pt100", "Type K" ...; empty for none
  std::string referenceSerial;
  std::array<std::string, 4> referenceCoeffs;  // the curve-fit A ... D the record carries
  std::string channelLabel;
  // The units the channel's row showed during the run ("C", "Ohms", "mV" ...); empty in files
  // written before the records kept them.
  std::string rowUnits;
  std::string comparisonFile;
  std::string testMemo;
  std::string spreadTolerance;
  std::string offsetLimit;
  double timeStamp = 0;              // days since 1899-12-30, of the first test point
  double lastTimeStamp = 0;          // of the last test point
};

struct FitPairs {
  std::string fileName;
  CalibrationDetails details;
  std::vector<FitPoint> points;      // every record in file order, used or not
  // Empty when every record was read; otherwise what could not be (the file's own problem text).
  std::string problem;
  bool readable = false;             // false: the file could not be opened or holds no record

  std::size_t usedCount() const;
  std::vector<const FitPoint*> usedPoints() const;
  // Points left out, each as "point k (set-point S): reason", k from 1.
  std::vector<std::string> leftOutLines() const;
};

// "point k" (k from 1) of the messages.
std::string PointName(const FitPoint& p);
// A number in a message: up to ten significant digits, "." as decimal point.
std::string MessageNumber(double value);

// The pairs of an opened file (records are read from it now).
FitPairs ReadFitPairs(const CtdFile& file);
// Opens and reads `fileName`; a file that cannot be read gives readable == false and problem.
FitPairs ReadFitPairs(const std::string& fileName);
// The pair of one record on its own (record index `k` for FitPoint::record).
FitPoint FitPointOf(const ChannelRecord& record, std::size_t k);
// The readings behind the mean of a column: entries 0 ... meanCount - 1 whose text is a valid
// reading (all valid entries of the point when the count is missing).
ReadingSpread SpreadOf(const ChannelRecord::Texts& texts, const std::array<std::int32_t, ChannelRecord::kEntries>& status,
                       int meanCount, const std::string& meanText);

}  // namespace vantrel
