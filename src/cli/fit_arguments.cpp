/*
 * Parses the options of one fit: plainDecimalArgument reads a strict decimal number, and
 * FitArguments is built from a model name, then take is called once for each fit option, then
 * finish checks what the model requires. isFitOption lets the caller decide which options to route
 * to take. Every problem throws ArgumentError naming the option and the model option.
 */
#include "cli/fit_arguments.h"

#include <charconv>
#include <cmath>

#include "cli/cli_arguments.h"

namespace vantrel::cli {

namespace {

// An optional sign, digits and at most one point, with at least one digit: "-.5" and "5." pass,
// while "1e3", "." and "" fail.
bool isPlainDecimal(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

}  // namespace

double plainDecimalArgument(const std::string& option, const std::string& text, const std::string& what) {
  double value = 0;
  // The '+' is skipped because from_chars does not take it; isPlainDecimal still sees the whole
  // text, so "+-5" is refused.
  const char* first = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, end, value);
  // The finiteness test also refuses infinities, which the plain-decimal check alone would not.
  if (!isPlainDecimal(text) || ec != std::errc() || ptr != end || !std::isfinite(value))
    throw ArgumentError(option + " " + text + " is not " + what + " (a plain decimal number)");
  return value;
}

// The option's name is kept for every later message.
FitArguments::FitArguments(const std::string& modelOption, const std::string& modelName) : modelOption_(modelOption) {
  const auto model = ParseFitModel(modelName);
  if (!model)
    throw ArgumentError("no fit model \"" + modelName + "\" for " + modelOption + ": poly, its90, cvd or thermocouple");
  options_.model = *model;
}

bool FitArguments::isFitOption(const std::string& option) {
  return option == "--degree" || option == "--subrange" || option == "--rwtp" || option == "--type";
}

void FitArguments::take(const std::string& option, const std::string& value) {
  // given_ refuses the same option twice for one fit, e.g. two --degree.
  if (!given_.insert(option).second) throw ArgumentError(option + " is given more than once for one fit");
  const FitModel m = options_.model;
  // This text is used only in the message for an unknown option.
  const std::string model = modelOption_ + " " + std::string(FitModelName(m));
  if (option == "--degree") {
    if (m != FitModel::Poly && m != FitModel::Thermocouple)
      throw ArgumentError("--degree applies to " + modelOption_ + " poly and thermocouple only");
    options_.degree = wholeNumberArgument(option, value, 1, 3);
  } else if (option == "--subrange") {
    if (m != FitModel::Its90) throw ArgumentError("--subrange applies to " + modelOption_ + " its90 only");
    if (!FindIts90Subrange(value))
      throw ArgumentError("--subrange " + value + " is not an ITS-90 subrange the correction applies: 6, 7, 8, 9, "
                          "10 or 11 above the water triple point, 4 below it");
    options_.subrange = value;
  } else if (option == "--rwtp") {
    if (m != FitModel::Its90) throw ArgumentError("--rwtp applies to " + modelOption_ + " its90 only");
    const double rwtp = plainDecimalArgument(option, value, "a resistance in ohms above 0");
    // Refuses zero and negative resistances; NaN cannot reach here.
    if (!(rwtp > 0)) throw ArgumentError("--rwtp " + value + " is not a resistance in ohms above 0");
    options_.rwtp = rwtp;
  } else if (option == "--type") {
    if (m != FitModel::Thermocouple) throw ArgumentError("--type applies to " + modelOption_ + " thermocouple only");
    options_.thermocoupleType = ParseThermocoupleType(value);
    if (!options_.thermocoupleType) throw ArgumentError("--type " + value + " is not one of B, E, J, K, N, R, S, T");
  } else {
    throw ArgumentError(option + " is no option of " + model);
  }
}

// Only the thermocouple model has a required option; the other models' options may all be left
// out.
void FitArguments::finish() const {
  if (options_.model == FitModel::Thermocouple && !options_.thermocoupleType)
    throw ArgumentError(modelOption_ + " thermocouple needs --type B, E, J, K, N, R, S or T");
}

}  // namespace vantrel::cli
