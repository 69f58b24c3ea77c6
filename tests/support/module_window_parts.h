#pragma once
// The parts that modules built on the device framework add to device windows, registered once as
// the program's start-up does, for tests and helpers that build device windows without the program.
// The binary links the modules named here (the device selector's Qt layer brings them all).
#include "devices/modbus/qt/calibration_page.h"
#include "devices/precision/qt/window_switchbox_directory.h"
#include "link/qt/serving_box.h"

namespace vantrel::testing_support {

inline void registerModuleWindowParts() {
  static const bool registered = (registerServingBox(), registerSwitchboxPages(), registerCalibrationPage(), true);
  (void)registered;
}

}  // namespace vantrel::testing_support
