#pragma once
// Where the interface file's record keeps the settings of the precision thermometers.
#include <vector>

#include "devices/framework/setting_slots.h"

namespace vantrel {

// The input settings' lists as the record numbers them, shared with the readouts that take the
// same probes (the Cropico 3001 and the Accu-Temp ll).
namespace input_choices {
const slot::Choices& wires();         // "3 wire", "4 wire"
const slot::Choices& current();       // "Positive", "Negative", "Average"
const slot::Choices& root2();         // "Off", "On"
const slot::Choices& junctionMode();  // "Off", "Internal", "External"
const slot::Choices& prtStandards();  // "IEC751", "US/JIS", "EN60751", "User Defined 1" to "20"
const slot::Choices& junctionStandards();  // "Off", then the PRT standards
}  // namespace input_choices

std::vector<FieldSpec> rt32Slots();
std::vector<FieldSpec> rt52Slots();
std::vector<FieldSpec> rt37Slots();
std::vector<FieldSpec> martelSlots();
// The Martel settings its record has no slot for.
std::vector<SideSetting> martelSideSettings();

}  // namespace vantrel
