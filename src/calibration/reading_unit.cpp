/*
 * Decides what a unit's readings are and whether they are believable. It maps a row's units text
 * or a command-line option to a ReadingQuantity and rejects used points whose values lie outside
 * their quantity's physical range. It also tests whether readings of unknown unit behave like °C
 * and counts a fit's distinct temperatures. inRange and rangeText switch on the same quantities,
 * so each bound and its message text stay together.
 */
#include "calibration/reading_unit.h"

#include <algorithm>
#include <cmath>

#include "base/utf8_text.h"

namespace vantrel {

namespace {

// Only ASCII letters are lowered; other bytes, such as the UTF-8 of °, Ω or ω, are left as they
// are.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Only spaces and tabs are trimmed; an all-blank text gives an empty string.
std::string trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}


bool inRange(double v, ReadingQuantity q) {
  // NaN and infinities fail every quantity before its bounds are checked.
  if (!std::isfinite(v)) return false;
  switch (q) {
    case ReadingQuantity::Celsius: return v >= kLowestCelsius && v <= kHighestCelsius;
    // A resistance must be above zero; a zero or negative one is refused.
    case ReadingQuantity::Ohms: return v > 0 && v <= kHighestOhms;
    case ReadingQuantity::Millivolts: return std::fabs(v) <= kLargestMillivolts;
  }
  return false;
}

std::string rangeText(ReadingQuantity q) {
  switch (q) {
    case ReadingQuantity::Celsius: return "a temperature from -273.15 °C to 3000 °C";
    case ReadingQuantity::Ohms: return "a resistance above 0 and up to 10 MΩ";
    case ReadingQuantity::Millivolts: return "an emf from -100 mV to 100 mV";
  }
  return {};
}

}  // namespace

std::string_view QuantitySymbol(ReadingQuantity q) {
  switch (q) {
    case ReadingQuantity::Celsius: return "°C";
    case ReadingQuantity::Ohms: return "Ω";
    case ReadingQuantity::Millivolts: return "mV";
  }
  return {};
}

std::string_view QuantityWords(ReadingQuantity q) {
  switch (q) {
    case ReadingQuantity::Celsius: return "°C";
    case ReadingQuantity::Ohms: return "ohms";
    case ReadingQuantity::Millivolts: return "millivolts";
  }
  return {};
}

// The comparison is made after ASCII lowering, so "MV", "mV" and "mv" all give millivolts.
std::optional<ReadingQuantity> ParseReadingUnitOption(std::string_view text) {
  const std::string w = lowered(text);
  if (w == "c") return ReadingQuantity::Celsius;
  if (w == "ohm") return ReadingQuantity::Ohms;
  if (w == "mv") return ReadingQuantity::Millivolts;
  return std::nullopt;
}

RowUnits ClassifyRowUnits(const std::string& latin1Units) {
  RowUnits out;
  // The record's Latin-1 bytes are converted to UTF-8 first, so a Latin-1 degree sign compares
  // equal to the UTF-8 "°c" below.
  const std::string text = trimmed(latin1ToUtf8(latin1Units));
  if (text.empty()) return out;
  out.given = true;
  out.text = text;
  const std::string w = lowered(text);
  // For example, " DegC " trims to "DegC" and lowers to "degc", which is Celsius, while the kept
  // text stays "DegC". Millivolts match only the exact "mV": "MV" or "mv" stays given but has no
  // quantity.
  if (w == "c" || w == "cel" || w == "°c" || w == "degc" || w == "deg c" || w == "celsius") out.quantity = ReadingQuantity::Celsius;
  else if (w == "ohm" || w == "ohms" || w == "Ω" || w == "ω") out.quantity = ReadingQuantity::Ohms;
  else if (text == "mV") out.quantity = ReadingQuantity::Millivolts;
  return out;
}

std::optional<std::string> ImplausibleValue(const FitPairs& pairs, std::optional<ReadingQuantity> unit) {
  for (const FitPoint& p : pairs.points) {
    // Skipped points are not checked, and each reference value is judged as °C before the unit's
    // values are.
    if (!p.used()) continue;
    if (!inRange(p.reference, ReadingQuantity::Celsius))
      return PointName(p) + ": the reference mean " + p.referenceMeanText + " is not " + rangeText(ReadingQuantity::Celsius);
    for (double v : p.referenceReadings.values)
      if (!inRange(v, ReadingQuantity::Celsius))
        return PointName(p) + ": a reference reading " + MessageNumber(v) + " is not " + rangeText(ReadingQuantity::Celsius);
    auto unitOk = [&](double v) {
      // With no known unit, a unit value need only be finite and within ±1e7.
      return unit ? inRange(v, *unit) : std::isfinite(v) && std::fabs(v) <= kHighestOhms;
    };
    const std::string what = unit ? rangeText(*unit) : std::string("a measured value");
    if (!unitOk(p.unit)) return PointName(p) + ": the unit's mean " + p.unitMeanText + " is not " + what;
    for (double v : p.unitReadings.values)
      if (!unitOk(v)) return PointName(p) + ": a reading of the unit " + MessageNumber(v) + " is not " + what;
  }
  return std::nullopt;
}

std::optional<std::string> NotPlausiblyCelsius(const FitPairs& pairs) {
  const std::vector<const FitPoint*> used = pairs.usedPoints();
  // The test is a negated <=, so a NaN difference also fails.
  for (const FitPoint* p : used)
    if (!(std::fabs(p->unit - p->reference) <= kPlausibleCelsiusErrorC))
      return PointName(*p) + " reads " + p->unitMeanText + " at a reference of " + p->referenceMeanText +
             " °C: more than " + MessageNumber(kPlausibleCelsiusErrorC) + " °C apart";
  // The slope between the coldest and the hottest point.
  const auto [coldest, hottest] = std::minmax_element(
      used.begin(), used.end(), [](const FitPoint* a, const FitPoint* b) { return a->reference < b->reference; });
  // With no used points, or a span under kSlopeSpanC (a single point gives zero), the slope is not
  // tested.
  if (coldest == used.end() || (*hottest)->reference - (*coldest)->reference < kSlopeSpanC) return std::nullopt;
  const double slope = ((*hottest)->unit - (*coldest)->unit) / ((*hottest)->reference - (*coldest)->reference);
  // For example, millivolts of 0.8 at 20 °C and 1.0 at 25 °C pass the 10 °C test but give a slope
  // of 0.04 and are refused here.
  if (slope < kCelsiusSlopeLow || slope > kCelsiusSlopeHigh)
    return "the readings change by " + MessageNumber(slope) + " per °C from " + PointName(**coldest) + " to " +
           PointName(**hottest) + ": a thermometer reading in °C changes by 1";
  return std::nullopt;
}

int DistinctTemperatures(std::vector<double> temperatures) {
  std::sort(temperatures.begin(), temperatures.end());
  int count = 0;
  // Each group is measured from its first, coldest value, not from its neighbour: 20.0, 20.3, 20.6
  // and 21.0 give two temperatures, starting at 20.0 and 20.6. An empty list gives 0.
  double groupStart = 0;
  for (double t : temperatures)
    if (count == 0 || t - groupStart >= kDistinctTemperatureC) {
      ++count;
      groupStart = t;
    }
  return count;
}

}  // namespace vantrel
