#pragma once
// What the unit's readings are: temperatures in °C, resistances in ohms or emfs in millivolts.
// A certificate states an error in °C, so it must know; it is never assumed. The run's records
// keep the units the channel's row showed; a file without them takes the unit named on the
// command line, and only then readings that are plausible as °C are taken as °C.
//
// Every value entering a fit or a certificate must also lie in the physical range of its
// quantity: a reference mean of 1e308 °C is a damaged record, not a temperature.
#include <optional>
#include <string>
#include <string_view>

#include "calibration/fit_pairs.h"

namespace vantrel {

enum class ReadingQuantity { Celsius, Ohms, Millivolts };

// "°C", "Ω", "mV".
std::string_view QuantitySymbol(ReadingQuantity q);
// The words of a message: "°C", "ohms", "millivolts".
std::string_view QuantityWords(ReadingQuantity q);
// "C", "ohm" or "mV" as `--reading-unit` takes them (either case).
std::optional<ReadingQuantity> ParseReadingUnitOption(std::string_view text);

// A row's units text as the instruments show it: "C", "Cel", "°C" (Latin-1 or UTF-8) ... °C;
// "Ohm", "Ohms" ... ohms; "mV" millivolts. Anything else (K, F, V, %) is another unit.
struct RowUnits {
  bool given = false;                       // the record kept a units text
  std::optional<ReadingQuantity> quantity;  // when it is one a certificate can use
  std::string text;                         // as kept, for the messages (UTF-8)
};
RowUnits ClassifyRowUnits(const std::string& latin1Units);

// Reference temperatures and readings beyond these are no measurement of their quantity.
inline constexpr double kLowestCelsius = -273.15;
inline constexpr double kHighestCelsius = 3000.0;   // beyond every contact thermometer
inline constexpr double kHighestOhms = 1e7;         // beyond a thermistor's cold resistance
inline constexpr double kLargestMillivolts = 100.0; // beyond every thermocouple type's emf

// The first used point whose reference (mean or reading) is not a temperature, or whose unit
// reading is not a value of `unit` (any finite value when not known), as "point k: ...".
std::optional<std::string> ImplausibleValue(const FitPairs& pairs, std::optional<ReadingQuantity> unit);

// Readings count as °C without being told only when every point's reading lies within this of its
// reference: a unit off by more is taken for one that reads something else (ohms, millivolts).
// Class 2 thermocouples may be 9 °C off at 1200 °C; a Pt100 read in ohms is 100 Ω off at 0 °C.
inline constexpr double kPlausibleCelsiusErrorC = 10.0;
// And between the coldest and the hottest point, when they lie at least kSlopeSpanC apart (so that
// the readings' scatter cannot tilt it), the readings rise with the reference
// by 0.9 to 1.1 °C per °C: ohms of a Pt100 (0.39 per °C) or a thermocouple's millivolts never do.
inline constexpr double kCelsiusSlopeLow = 0.9, kCelsiusSlopeHigh = 1.1;
inline constexpr double kSlopeSpanC = 2.0;

// Why the used points' readings cannot be taken for °C, naming the point; nothing when they can.
std::optional<std::string> NotPlausiblyCelsius(const FitPairs& pairs);

// Two reference temperatures closer than this are one temperature for a fit: repeated points at
// one set-point differ by the bath's drift (hundredths of a degree), while the finest set-point
// step of a calibration (clinical thermometers, 1 °C) is twice this.
inline constexpr double kDistinctTemperatureC = 0.5;
// The number of distinct temperatures among `temperatures` (in any order).
int DistinctTemperatures(std::vector<double> temperatures);

}  // namespace vantrel
