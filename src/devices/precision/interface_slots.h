#pragma once
// Where the interface file's record keeps the settings of the precision thermometers.
#include <vector>

#include "devices/framework/setting_slots.h"

namespace vantrel {

std::vector<FieldSpec> rt32Slots();
std::vector<FieldSpec> rt52Slots();
std::vector<FieldSpec> rt37Slots();
std::vector<FieldSpec> martelSlots();
// The Martel settings its record has no slot for.
std::vector<SideSetting> martelSideSettings();

}  // namespace vantrel
