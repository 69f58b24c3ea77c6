#include "devices/modbus/correction_settings.h"

#include <optional>

namespace vantrel::modbus {

namespace {

const char* const kCoeffNames[4] = {"Coeff A", "Coeff B", "Coeff C", "Coeff D"};

}  // namespace

CorrectionSettings::CorrectionSettings(const char* fileName) : fileName_(fileName) {
  if (fileName_) correction_ = loadCorrection(fileName_);
  const double c[4] = {correction_.a, correction_.b, correction_.c, correction_.d};
  for (int i = 0; i < 4; ++i) fields_[i] = coefficientText(c[i]);
}

void CorrectionSettings::addSettings(std::vector<SettingDescriptor>& list) const {
  if (!fileName_) return;
  for (int i = 0; i < 4; ++i)
    list.push_back({kCoeffNames[i], kCoeffNames[i], SettingDescriptor::Kind::Text, {}, fields_[i], true});
}

bool CorrectionSettings::set(const std::string& name, const std::string& value) {
  if (!fileName_) return false;
  for (int i = 0; i < 4; ++i)
    if (name == kCoeffNames[i]) {
      fields_[i] = value;
      return true;
    }
  return false;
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
  const Correction wanted{v[0].value_or(0), v[1].value_or(0), v[2].value_or(1), v[3].value_or(0)};
  const bool changed =
      wanted.a != correction_.a || wanted.b != correction_.b || wanted.c != correction_.c || wanted.d != correction_.d;
  if (!all || !changed) return true;
  if (!saveCorrection(fileName_, wanted, error)) return false;
  correction_ = loadCorrection(fileName_);
  return true;
}

}  // namespace vantrel::modbus
