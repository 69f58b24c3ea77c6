#pragma once
// The options of one fit, read the same way by every command that makes a fit (`fit --model M`,
// `certificate --fit M`): --degree, --subrange, --rwtp and --type, each once per fit, each only
// for the models it applies to, numbers as plain decimals.
#include <set>
#include <string>

#include "calibration/coefficient_fit.h"

namespace vantrel::cli {

class FitArguments {
 public:
  // `modelOption` names the option that chose the model in the messages ("--model", "--fit").
  // ArgumentError when `modelName` is no model.
  FitArguments(const std::string& modelOption, const std::string& modelName);

  // --degree, --subrange, --rwtp or --type.
  static bool isFitOption(const std::string& option);
  // Takes one of them; ArgumentError for a value that does not fit it, an option given twice for
  // this fit, or one the model does not take.
  void take(const std::string& option, const std::string& value);
  // ArgumentError when the fit lacks what its model needs (the thermocouple's type).
  void finish() const;

  const FitOptions& options() const { return options_; }

 private:
  std::string modelOption_;
  FitOptions options_;
  std::set<std::string> given_;
};

// `text` as a plain decimal number ("25.5", "-3", "1e2" is refused as "0x19" is), or
// ArgumentError naming `option`.
double plainDecimalArgument(const std::string& option, const std::string& text, const std::string& what);

}  // namespace vantrel::cli
