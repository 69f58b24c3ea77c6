#pragma once
// Each instrument family contributes its simulator profiles here.
#include <vector>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {

std::vector<ProfileInfo> testProfiles();        // framework test instruments
std::vector<ProfileInfo> dostmannLineProfiles(); // Dostmann 600, RT-40
std::vector<ProfileInfo> dostmannBinaryProfiles(); // Dostmann ATP4200, DDM1000
std::vector<ProfileInfo> anvilleProfiles();       // Anville 410, 415, 420, 425
std::vector<ProfileInfo> jofraDtiProfiles();      // Jofra DTI-1000
std::vector<ProfileInfo> hartReadoutProfiles();   // HART 1502, 1529
std::vector<ProfileInfo> premaProfiles();        // Prema 3040
std::vector<ProfileInfo> aoipProfiles();         // AOiP PHP 601
std::vector<ProfileInfo> scpiReadoutProfiles();  // Super-DAQ, Black Stack, STIK
std::vector<ProfileInfo> bridgeProfiles();        // Olvex, Dravik, F150, F200, F250
std::vector<ProfileInfo> sourceProfiles();       // Hart dry-wells and furnaces, Julabo, Lauda, Haake baths
std::vector<ProfileInfo> calibratorProfiles();   // Techne, Tecal 700, Jofra, ASL, Druck blocks, Mensor, Kestra
std::vector<ProfileInfo> modbusProfiles();       // Modbus RTU / EI-Bisynch controllers, baths and blocks
std::vector<ProfileInfo> precisionProfiles();    // RT-37, RT-32, RT-52, Martel 3001, PRT and TC switchboxes
std::vector<ProfileInfo> precisionReadoutProfiles(); // Cropico 3001, Tempmaster, Labcal Plus, RT-31, Accu-Temp II

}  // namespace vantrel::sim
