#pragma once
// The multi-channel comparison file (".mpf"): one line per test point with the set-point, the
// reference mean and, for every unit taking part, its mean and its difference from the reference.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "datalogger/channel_record.h"

namespace vantrel {

struct ComparisonInput {
  const std::vector<ChannelRecord>* records = nullptr;  // one per channel-table data row
  // Index of the record of the reference row; -1 when no reference row is chosen.
  int referenceRecord = -1;
  // "Serial Number" cells of the units-under-test rows; entry p belongs to record p.
  std::vector<std::string> unitSerials;
};

// Whether record `index` takes part: its label, in lower case, holds neither "setpoint" nor
// "proc var", and it is not the reference row.
bool takesPartInComparison(const ComparisonInput& input, std::size_t index);

// The pattern made from a number text: every digit becomes "0", the user's decimal separator
// stays, everything else is dropped ("25.013" gives "00.000").
std::string differencePattern(std::string_view referenceMeanText);
// `value` formatted with such a pattern: at least as many integer digits as zeros before the
// separator, as many decimals as zeros after it.
std::string formatWithPattern(double value, std::string_view pattern);

// The two heading lines (CR LF included).
std::string comparisonHeading(const ComparisonInput& input);
// The line of the test point, CR LF included; empty when a text is not a number.
std::string comparisonLine(const ComparisonInput& input);

// Writes the heading lines when the file does not exist, then appends the line. Any failure
// abandons the line silently; returns whether the line was written.
bool appendComparisonLine(const std::string& fileName, const ComparisonInput& input);

}  // namespace vantrel
