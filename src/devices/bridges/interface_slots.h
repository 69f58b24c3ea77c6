#pragma once
// Where the interface file's record keeps the settings of the bridges and the F250.
#include <vector>

#include "devices/framework/setting_slots.h"

namespace vantrel {

std::vector<FieldSpec> olvexSlots();
std::vector<FieldSpec> olvexSBSlots();
std::vector<FieldSpec> dravikSBSlots();
// The F250's come from the tree (the switchboxes on its channels), not from its window.
std::vector<FieldSpec> f250Slots();

}  // namespace vantrel
