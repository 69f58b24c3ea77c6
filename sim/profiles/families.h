#pragma once
// Each instrument family contributes its simulator profiles here.
#include <vector>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {

std::vector<ProfileInfo> testProfiles();        // framework test instruments
std::vector<ProfileInfo> dostmannLineProfiles(); // Dostmann 600, RT-40
std::vector<ProfileInfo> premaProfiles();        // Prema 3040
std::vector<ProfileInfo> aoipProfiles();         // AOiP PHP 601
std::vector<ProfileInfo> scpiReadoutProfiles();  // Super-DAQ, Black Stack, STIK

}  // namespace vantrel::sim
