#include "link/serving_devices.h"

#include <array>

namespace vantrel {

namespace {

constexpr std::array<std::string_view, 8> kCaptions = {
    "Brenlow Block",  "Brenlow RT-37",           "Brenlow Dravik",          "Brenlow Olvex",
    "Cropico 3000",   "Brenlow Dravik + S'Boxes", "Brenlow Olvex + S'Boxes", "Brenlow RT-52",
};

constexpr std::array<ServingDevice, 9> kDevices = {{
    {"TBrenlowBathWindow", 0},
    {"TBrenlowAdvancedWindow", 0},
    {"TRT37Window", 1},
    {"TDravikWindow", 2},
    {"TOlvexWindow", 3},
    {"TCropico3001Window", 4},
    {"TDravikSBWindow", 5},
    {"TOlvexSBWindow", 6},
    {"TRT52Window", 7},
}};

}  // namespace

std::span<const std::string_view> ServingOptionCaptions() { return kCaptions; }
std::span<const ServingDevice> ServingDevices() { return kDevices; }

int ServingOption(std::string_view windowClass) {
  for (const ServingDevice& d : kDevices)
    if (d.windowClass == windowClass) return d.option;
  return -1;
}

}  // namespace vantrel
