/*
 * Decides whether a conversion's reading or result lies outside the range its reference data
 * publishes, and words a warning when it does. For thermocouples the span runs from the first
 * inverse range's lowest EMF to the last one's highest, and the reading, turned to millivolts, is
 * compared with it. For ITS-90 the span runs from the lowest to the highest fixed-point
 * temperature in the reference text, and the converted result is compared with it. Other options
 * get no warning.
 */
#include "cli/published_range.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "cli/cli_correct.h"
#include "thermometry/reference_data.h"

namespace vantrel::cli {

namespace {

// Starts inverted (low above high), so a text with no usable fixed point gives a range that the
// ITS-90 check treats as no range.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

// The lowest and highest "T90_C" of the "FIXEDPOINT" lines: the span of the SPRT functions.
Range its90FixedPoints() {
  Range r;
  std::istringstream lines{std::string(ReferenceDataText("its90_prt.txt"))};
  std::string line;
  while (std::getline(lines, line)) {
    // Lines from "SOURCES" on are not scanned.
    if (line == "SOURCES") break;
    if (!line.starts_with("FIXEDPOINT ")) continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      // Takes the word after each "T90_C"; a key at the end of a line is passed over.
      if (word != "T90_C" || !(words >> word)) continue;
      double t = 0;
      const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), t);
      // A number with trailing characters, e.g. "961.78x", is ignored rather than half-read.
      if (ec != std::errc() || ptr != word.data() + word.size()) continue;
      r.low = std::min(r.low, t);
      r.high = std::max(r.high, t);
    }
  }
  return r;
}

double millivolts(double reading, EmfUnits units) {
  switch (units) {
    case EmfUnits::Volts: return reading * 1000.0;
    case EmfUnits::MicroVolts: return reading / 1000.0;
    case EmfUnits::MilliVolts: break;
  }
  return reading;
}

std::string outside(double value, const char* unit, const std::string& what, const Range& r) {
  return generalFloatText(value) + " " + unit + " lies outside the published range of the " + what + " (" +
         generalFloatText(r.low) + " " + unit + " to " + generalFloatText(r.high) + " " + unit +
         "); the outermost polynomial's result is given";
}

}  // namespace

std::optional<std::string> outsidePublishedRange(double raw, double result, const ReferenceStandard& standard) {
  if (standard.option == ReferenceOption::Thermocouple) {
    const auto& ranges = ThermocoupleInverseRanges(standard.thermocoupleType);
    if (ranges.empty()) return std::nullopt;
    // The front's minimum and the back's maximum are taken as the span, so the ranges are taken to
    // be ordered by EMF.
    const Range r{ranges.front().emfMinMv, ranges.back().emfMaxMv};
    const double emf = millivolts(raw, standard.outputUnits);
    if (emf >= r.low && emf <= r.high) return std::nullopt;
    return outside(emf, "mV", ThermocoupleTypeName(standard.thermocoupleType) + " inverse polynomials", r);
  }
  if (standard.option == ReferenceOption::Its90) {
    // Read on first use and kept for the life of the process.
    static const Range r = its90FixedPoints();
    if (result == kIts90Fault || r.low > r.high || (result >= r.low && result <= r.high)) return std::nullopt;
    return outside(result, "\xC2\xB0" "C", "ITS-90 SPRT reference functions", r);
  }
  return std::nullopt;
}

}  // namespace vantrel::cli
