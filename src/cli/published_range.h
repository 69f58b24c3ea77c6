#pragma once
// The published range of the reference conversion a coefficient file chooses, taken from the
// reference data the conversions are built from: the ITS-90 thermocouple inverse polynomials'
// voltage ranges and the SPRT reference functions' fixed points (e-H2 to Ag). A value outside
// still gets the outermost polynomial's result, as in the datalogger; the command says so.
#include <optional>
#include <string>

#include "datalogger/reference_correction.h"

namespace vantrel::cli {

// A warning naming the range when `raw` (the reading) or `result` (its conversion) lies outside
// the published range of `standard`'s conversion; nullopt inside, or for a conversion without
// a published range (none, curve fit).
std::optional<std::string> outsidePublishedRange(double raw, double result, const ReferenceStandard& standard);

}  // namespace vantrel::cli
