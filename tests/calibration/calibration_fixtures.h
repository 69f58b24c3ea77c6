#pragma once
// Inputs for the calibration tests: the published worked examples kept beside the tests
// (reference_data/, copied byte for byte from the published files), calibration pairs built
// directly, and test points written as the datalogger writes them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calibration/fit_pairs.h"
#include "datalogger/channel_record.h"
#include "thermometry/reference_functions.h"

namespace vantrel::calibration_test {

inline std::string referenceDataText(const std::string& name) {
  // The build names the folder: __FILE__ may be relative to the build folder (the compiler cache
  // rewrites paths so), and the tests run elsewhere.
#ifdef VANTREL_CALIBRATION_TEST_DATA
  const auto path = std::filesystem::path(VANTREL_CALIBRATION_TEST_DATA) / name;
#else
  const auto path = std::filesystem::path(__FILE__).parent_path() / "reference_data" / name;
#endif
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The data lines of a published file, split into words, up to its "SOURCES" or "END" line.
inline std::vector<std::vector<std::string>> dataLines(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "SOURCES" || line == "END") break;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (!w.empty()) out.push_back(w);
  }
  return out;
}

// Half a unit of the last digit printed: how far a value may be from its printed text.
inline double halfLastDigit(const std::string& printed) {
  const std::size_t e = printed.find_first_of("eE");
  const std::string mantissa = printed.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(printed.substr(e + 1));
  double unit = 1;
  for (int i = 0; i < decimals; ++i) unit /= 10;
  for (int i = 0; i < exponent; ++i) unit *= 10;
  for (int i = 0; i > exponent; --i) unit /= 10;
  return unit / 2;
}

// The IEC 60751 curve as the published file gives it (R0, A, B, C).
inline CvdCoefficients iec60751() {
  CvdCoefficients k;
  for (const auto& w : dataLines(referenceDataText("iec60751_pt100.txt"))) {
    if (w[0] == "R0") k.r0 = std::stod(w[1]);
    if (w[0] == "A") k.a = std::stod(w[1]);
    if (w[0] == "B") k.b = std::stod(w[1]);
    if (w[0] == "C") k.c = std::stod(w[1]);
  }
  return k;
}

// Pairs of (reference temperature °C, unit reading), every one used, in the order given.
inline FitPairs pairsOf(const std::vector<std::pair<double, double>>& points, std::int32_t deviceType = 100,
                        const std::string& serial = "UUT-1") {
  FitPairs pairs;
  pairs.fileName = "pairs.ctd";
  pairs.readable = true;
  pairs.details.deviceType = deviceType;
  pairs.details.unitSerial = serial;
  for (std::size_t k = 0; k < points.size(); ++k) {
    FitPoint p;
    p.record = k;
    p.reference = points[k].first;
    p.unit = points[k].second;
    std::ostringstream r, u;
    r.precision(17);
    u.precision(17);
    r << p.reference;
    u << p.unit;
    p.referenceMeanText = r.str();
    p.unitMeanText = u.str();
    p.setpointText = p.referenceMeanText;
    pairs.points.push_back(p);
  }
  return pairs;
}

// A test point as the datalogger leaves it: the readings of the mean window in entries 0 ... n-1
// (post-stability), entry 0 holding the means as given.
inline ChannelRecord pointRecord(const std::string& setpoint, const std::vector<std::string>& reference,
                                 const std::vector<std::string>& unit, const std::string& referenceMean,
                                 const std::string& unitMean) {
  ChannelRecord r;
  for (std::size_t i = 0; i < reference.size() && i < unit.size(); ++i) {
    r.referenceReadings[i] = reference[i];
    r.channelValues[i] = unit[i];
    r.readingStatus[i] = kStatusPostStability;
    r.setpoints[i] = setpoint;
  }
  // An unstable reading before the window, which no mean took in.
  const std::size_t n = reference.size();
  if (n < ChannelRecord::kEntries) {
    r.referenceReadings[n] = "99.999";
    r.channelValues[n] = "99.99";
    r.readingStatus[n] = kStatusUnstable;
  }
  r.referenceMeans[0] = referenceMean;
  r.channelMeans[0] = unitMean;
  r.meanCount = std::to_string(n);
  r.offsetFlags[0] = 1;
  r.spreadFlags[0] = 1;
  r.unitSerial = "UUT-42";
  r.unitDetails[0] = "Model 5";
  r.unitDetails[1] = "JOB-9";
  r.referenceSerial = "REF-1";
  r.deviceType = 10;
  r.channelLabel = "4 Unit";
  return r;
}

}  // namespace vantrel::calibration_test
