/*
 * Builds the lines of the multi-channel comparison file from the records of one test point, and
 * appends them to the file. takingPart picks the rows that take part, and comparisonHeading gives
 * each one a value column and a difference column. comparisonLine fills those columns from each
 * record's first mean. Its differences are rounded to the precision of the reference mean text,
 * through differencePattern and formatWithPattern. appendComparisonLine writes the heading only
 * while the file does not exist yet, then appends the line.
 */
#include "datalogger/comparison_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <optional>
#include <system_error>

#include "datalogger/number_text.h"
#include "datalogger/store_file.h"
#include "devices/framework/date_time.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

// CR LF ends every line written to the file.
constexpr const char* kLineEnd = "\r\n";

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Indices of the taking-part records in row order; k = position + 1.
std::vector<std::size_t> takingPart(const ComparisonInput& input) {
  // The heading and each line both iterate this list, which keeps column k bound to the same
  // record in both.
  std::vector<std::size_t> out;
  if (!input.records) return out;
  for (std::size_t i = 0; i < input.records->size(); ++i)
    if (takesPartInComparison(input, i)) out.push_back(i);
  return out;
}

// nullopt when the text is not a number; otherwise the number in general format.
std::optional<std::string> generalText(std::string_view text) {
  auto value = parseUserFloat(text);
  if (!value) return std::nullopt;
  return formatGeneral(*value);
}

bool appendBytes(const std::string& fileName, const std::string& bytes) {
  // Opened in append mode on each call; a failed close also counts as a failure.
  std::FILE* file = std::fopen(fileName.c_str(), "ab");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

// |value| as integer and fraction digits with `decimals` decimals: the value is first taken to 15
// significant digits, then rounded half away from zero, so 0.0125 gives 0.013 although the double
// lies just below it.
std::pair<std::string, std::string> roundedDigits(double magnitude, int decimals) {
  char buffer[64];
  // "%.14e" gives 15 significant digits, one before the point and 14 after, e.g. 0.0125 as
  // 1.25000000000000e-02: digits "125000000000000", exponent -2.
  std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
  std::string digits;
  const char* c = buffer;
  for (; *c && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
  if (magnitude == 0) exponent = 0;
  // Digits kept: those before the point (exponent + 1) and the decimals.
  const int keep = exponent + 1 + decimals;
  // Every digit lies below the last decimal, so the value rounds to zero and all output digits are
  // '0'.
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      // Carry: trailing 9s become 0. When every digit was 9, a leading 1 is added and the exponent
      // grows, so 9.96 with one decimal becomes "100" at exponent 1, giving 10.0.
      for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
      if (i >= 0)
        ++digits[static_cast<std::size_t>(i)];
      else {
        digits.insert(0, "1");
        ++exponent;
      }
    }
  }
  // Place the point: digits[k] has weight 10^(exponent - k).
  std::string whole, fraction;
  // Positions outside the digit string read as '0'. This pads the whole part with leading zeros
  // and the fraction to exactly `decimals` digits; 0.0125 gives whole "0" and fraction "013".
  for (int w = std::max(exponent, 0); w >= -decimals; --w) {
    const int k = exponent - w;
    const char d = k >= 0 && k < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(k)] : '0';
    (w >= 0 ? whole : fraction) += d;
  }
  return {whole, fraction};
}

}  // namespace

bool takesPartInComparison(const ComparisonInput& input, std::size_t index) {
  if (!input.records || index >= input.records->size()) return false;
  if (input.referenceRecord >= 0 && index == static_cast<std::size_t>(input.referenceRecord)) return false;
  // Lower case makes "SetPoint" and "Proc Var" labels match as well.
  const std::string label = lowerCase((*input.records)[index].channelLabel);
  return label.find("setpoint") == std::string::npos && label.find("proc var") == std::string::npos;
}

std::string differencePattern(std::string_view referenceMeanText) {
  const char separator = userFormats().decimalSeparator;
  std::string pattern;
  for (char c : referenceMeanText) {
    if (c >= '0' && c <= '9')
      pattern += '0';
    else if (c == separator)
      pattern += c;
  }
  return pattern;
}

std::string formatWithPattern(double value, std::string_view pattern) {
  const char separator = userFormats().decimalSeparator;
  std::size_t split = pattern.find(separator);
  // Falls back to '.', so a pattern written with a point still splits.
  if (split == std::string_view::npos) split = pattern.find('.');
  const std::string_view whole = pattern.substr(0, split);
  const std::string_view fraction = split == std::string_view::npos ? std::string_view{} : pattern.substr(split + 1);
  const int integerDigits = static_cast<int>(std::count(whole.begin(), whole.end(), '0'));
  const int decimals = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
  // A pattern without zeros, such as one made from a non-numeric text, gets general format.
  if (integerDigits == 0 && decimals == 0) return formatGeneral(value);
  if (!std::isfinite(value)) return formatGeneral(value);

  auto [integerPart, fractionPart] = roundedDigits(std::fabs(value), decimals);
  // Pads with zeros to the pattern's integer digits: pattern "00.000" and 0.0125 give "00.013".
  if (static_cast<int>(integerPart.size()) < integerDigits)
    integerPart.insert(0, static_cast<std::size_t>(integerDigits) - integerPart.size(), '0');
  // A pattern such as ".000" has no integer digits, so a value below one shows as ".013".
  if (integerDigits == 0 && integerPart == "0") integerPart.clear();

  std::string out = integerPart;
  if (decimals > 0) out += separator + fractionPart;
  // allZero keeps a value that rounds to zero, such as -0.0004 with three decimals, from showing
  // as "-0.000".
  const bool allZero = out.find_first_not_of(std::string("0") + separator) == std::string::npos;
  if (std::signbit(value) && !allZero) out.insert(0, "-");
  return out;
}

std::string comparisonHeading(const ComparisonInput& input) {
  // The two leading tabs stand over the SetPoint and Reference columns; each unit then spans two
  // columns, hence "\t\t".
  std::string line1 = "\t\t";
  std::string line2 = padField("SetPoint") + '\t' + padField("Reference") + '\t';
  int k = 0;
  for (std::size_t index : takingPart(input)) {
    ++k;
    // The unit on the same row as the channel; "?" when the table has no such row.
    const std::string serial = index < input.unitSerials.size() ? input.unitSerials[index] : "?";
    line1 += padField("Value " + std::to_string(k) + " " + serial) + "\t\t";
    line2 += padField("Value " + std::to_string(k)) + '\t';
    line2 += padField("Difference " + std::to_string(k)) + '\t';
  }
  return line1 + kLineEnd + line2 + kLineEnd;
}

std::string comparisonLine(const ComparisonInput& input) {
  if (!input.records || input.records->empty()) return {};
  const ChannelRecord& first = input.records->front();
  // The set-point and the reference mean come from the first entries of the first record.
  const auto setpoint = generalText(first.setpoints[0]);
  const std::string& referenceText = first.referenceMeans[0];
  const auto reference = parseUserFloat(referenceText);
  // Either text not being a number drops the whole line, and appendComparisonLine then returns
  // false.
  if (!setpoint || !reference) return {};

  // A skipped point, or a reference mean that is an invalid-reading mark, has no reference to
  // compare with: a difference from "-1000" would read as a unit 1000 degrees off. The reference
  // record tells whether the whole point was left (or its reference fell silent); a unit whose
  // own instrument fell silent is marked on its own and has no value.
  const auto referenceIndex = static_cast<std::size_t>(input.referenceRecord);
  const ChannelRecord& judge =
      input.referenceRecord >= 0 && referenceIndex < input.records->size() ? (*input.records)[referenceIndex] : first;
  const bool skipped = judge.readingStatus[0] == kStatusSkipped;
  // On a skipped point there is no valid reference, so every difference cell stays empty.
  const auto validReference = skipped ? std::nullopt : ValidReading(referenceText);
  std::string line = padField(*setpoint) + '\t' +
                     padField(!skipped ? formatGeneral(*reference)
                                       : std::string(HasSilentReadings(judge) ? "Silent" : "Skipped")) +
                     '\t';
  const std::string pattern = differencePattern(referenceText);
  for (std::size_t index : takingPart(input)) {
    const ChannelRecord& unit = (*input.records)[index];
    const std::string& meanText = unit.channelMeans[0];
    const auto mean = parseUserFloat(meanText);
    // A unit mean that is not a number drops the whole line, even with columns already filled.
    if (!mean) return {};
    if (!skipped && unit.readingStatus[0] == kStatusSkipped) {
      line += padField("Silent") + '\t' + padField("") + '\t';
      continue;
    }
    const auto validMean = ValidReading(meanText);
    line += padField(formatGeneral(*mean)) + '\t';
    // The difference takes the precision of the reference text: a reference of "25.013" gives
    // three decimals.
    line += padField(validReference && validMean ? formatWithPattern(*validMean - *validReference, pattern)
                                                 : std::string()) +
            '\t';
  }
  return line + kLineEnd;
}

bool appendComparisonLine(const std::string& fileName, const ComparisonInput& input) {
  if (fileName.empty()) return false;
  std::error_code ec;
  // When the existence check itself fails (ec set), no heading is written, but the line is still
  // appended.
  if (!std::filesystem::exists(fileName, ec) && !ec) {
    if (!appendBytes(fileName, comparisonHeading(input))) return false;
  }
  const std::string line = comparisonLine(input);
  if (line.empty()) return false;
  return appendBytes(fileName, line);
}

}  // namespace vantrel
