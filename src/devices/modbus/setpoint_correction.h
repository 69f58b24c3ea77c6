#pragma once
// The set-point correction of the controllers: the value sent is A·v³ + B·v² + C·v + D. The
// coefficients live in a four-line file of the program folder ("EuroCoeffs.txt", ...).
#include <array>
#include <optional>
#include <string>

namespace vantrel::modbus {

struct Correction {
  double a = 0, b = 0, c = 1, d = 0;
  double apply(double v) const { return ((a * v + b) * v + c) * v + d; }
};

// The file's coefficients when all four lines convert ("." or the user's separator), otherwise
// the defaults 0, 0, 1, 0.
Correction loadCorrection(const std::string& fileName);
// Four lines in the shortest general form with "." as separator, CR LF. False with a reason.
bool saveCorrection(const std::string& fileName, const Correction& correction, std::string* error = nullptr);
// A settings field as a coefficient (user's separator or "."), nullopt when it does not convert.
std::optional<double> coefficientField(const std::string& text);
std::string coefficientText(double value);

}  // namespace vantrel::modbus
