#include "datalogger/reference_correction.h"

namespace vantrel {

double ApplyReferenceCorrection(double raw, const ReferenceStandard& standard) {
  return standard.option == ReferenceOption::None ? raw : kReferenceFault;
}

double ApplyReferenceCorrection(std::string_view, const ReferenceStandard&) { return kReferenceFault; }

bool ReferenceCorrectionSetsCelsius(const ReferenceStandard& standard) {
  return standard.option == ReferenceOption::Its90;
}

double ThermocoupleInverse(ThermocoupleType, double) { return kReferenceFault; }
double ThermocoupleTemperature(ThermocoupleType, EmfUnits, double, const std::array<double, 4>&) {
  return kReferenceFault;
}
double Its90Temperature(double, const Its90Fields&) { return kIts90Fault; }
std::string ThermocoupleTypeName(ThermocoupleType) { return {}; }

}  // namespace vantrel
