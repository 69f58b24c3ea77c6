#pragma once
// The "Coeff A".."Coeff D" fields of a controller with a correction file (the controller lists
// them among its settings): the four fields as typed, and the correction in force. The file is
// read when the window is made and written back when Apply finds all four fields numbers and any
// of them changed; a field that is not a number is shown empty and nothing is saved.
#include <string>

#include "devices/modbus/setpoint_correction.h"

namespace vantrel::modbus {

class CorrectionSettings {
 public:
  // nullptr: the member has no correction file and no such settings.
  explicit CorrectionSettings(const char* fileName);

  static constexpr const char* kFieldNames[4] = {"Coeff A", "Coeff B", "Coeff C", "Coeff D"};

  // False for a member without a correction file: it has no such fields.
  bool present() const { return fileName_ != nullptr; }
  const Correction& correction() const { return correction_; }
  // Field i (0 is "Coeff A") as typed; checked only by apply().
  const std::string& field(int i) const { return fields_[i]; }
  void setField(int i, const std::string& text) { fields_[i] = text; }
  // Apply: the fields saved when they changed. False, with the reason, when the file could not
  // be written.
  bool apply(std::string* error);

 private:
  const char* fileName_;
  Correction correction_;
  std::string fields_[4];
};

}  // namespace vantrel::modbus
