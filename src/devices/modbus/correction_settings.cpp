/*
 * Holds the four correction coefficients of a member as text fields. The constructor loads the
 * file, when there is one, and formats each coefficient. apply() parses all four, then saves and
 * reloads only when every field parses and the result differs from the correction in force.
 */
#include "devices/modbus/correction_settings.h"

#include <optional>

namespace vantrel::modbus {

CorrectionSettings::CorrectionSettings(const char* fileName) : fileName_(fileName) {
  if (fileName_) correction_ = loadCorrection(fileName_);
  const double c[4] = {correction_.a, correction_.b, correction_.c, correction_.d};
  for (int i = 0; i < 4; ++i) fields_[i] = coefficientText(c[i]);
}

bool CorrectionSettings::apply(std::string* error) {
  if (!fileName_) return true;
  std::optional<double> v[4];
  bool all = true;
  for (int i = 0; i < 4; ++i) {
    v[i] = coefficientField(fields_[i]);
    if (!v[i]) {
      fields_[i].clear();  // shown empty: nothing is saved
      all = false;
    }
  }
  // These defaults only fill the record: with any field missing, the return below comes first, so
  // they are never saved.
  const Correction wanted{v[0].value_or(0), v[1].value_or(0), v[2].value_or(1), v[3].value_or(0)};
  const bool changed =
      wanted.a != correction_.a || wanted.b != correction_.b || wanted.c != correction_.c || wanted.d != correction_.d;
  if (!all || !changed) return true;
  if (!saveCorrection(fileName_, wanted, error)) return false;
  // Read back, so correction() reports what the file now holds rather than the typed values.
  correction_ = loadCorrection(fileName_);
  return true;
}

}  // namespace vantrel::modbus
