#pragma once
// Each instrument family contributes its simulator profiles here.
#include <vector>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {

std::vector<ProfileInfo> testProfiles();        // framework test instruments
std::vector<ProfileInfo> dostmannLineProfiles(); // Dostmann 600, RT-40

}  // namespace vantrel::sim
