#include "app/main/program_modules.h"

#include "calibration/qt/calibration_dialogs.h"
#include "devices/families/every_family.h"
#include "devices/modbus/qt/calibration_page.h"
#include "devices/precision/qt/window_switchbox_directory.h"
#include "link/qt/serving_box.h"
#include "record/qt/unit_history_window.h"
#include "webcam/qt/webcam_registration.h"

namespace vantrel {

void registerProgramModules() {
  registerEveryFamily();
  registerWebcamWindow();
  // What the modules above the device framework add to its windows.
  registerServingBox();
  registerSwitchboxPages();
  registerCalibrationPage();
  // The data viewer's "Calibration" commands (certificate, fit, reference coefficients).
  registerCalibrationViewerCommands();
  // The data viewer's "Unit History..." from the lab's record.
  registerUnitHistoryCommand();
}

}  // namespace vantrel
