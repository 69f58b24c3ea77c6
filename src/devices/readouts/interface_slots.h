#pragma once
// Where the interface file's record keeps the settings of the two-input readouts.
#include <vector>

#include "devices/framework/setting_slots.h"

namespace vantrel {

// The Cropico 3001 and the Accu-Temp ll share one layout.
std::vector<FieldSpec> cropicoSlots();

}  // namespace vantrel
