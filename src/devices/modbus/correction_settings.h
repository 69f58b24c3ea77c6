#pragma once
// The "Coeff A".."Coeff D" settings of a controller with a correction file: the four fields as
// typed, and the correction in force. The file is read when the window is made and written back
// when Apply finds all four fields numbers and any of them changed; a field that is not a number
// is shown empty and nothing is saved.
#include <string>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/modbus/setpoint_correction.h"

namespace vantrel::modbus {

class CorrectionSettings {
 public:
  // nullptr: the member has no correction file and no such settings.
  explicit CorrectionSettings(const char* fileName);

  const Correction& correction() const { return correction_; }
  void addSettings(std::vector<SettingDescriptor>& list) const;
  // False when `name` is not one of the four fields.
  bool set(const std::string& name, const std::string& value);
  // Apply: the fields saved when they changed. False, with the reason, when the file could not
  // be written.
  bool apply(std::string* error);

 private:
  const char* fileName_;
  Correction correction_;
  std::string fields_[4];
};

}  // namespace vantrel::modbus
