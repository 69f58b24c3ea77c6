#include "app/main/program_modules.h"

#include "calibration/qt/calibration_dialogs.h"
#include "calibration/qt/run_summary_window.h"
#include "datalogger/qt/datalogger_window.h"
#include "devices/families/all_instruments.h"
#include "devices/modbus/qt/calibration_page.h"
#include "devices/precision/qt/window_switchbox_directory.h"
#include "link/qt/serving_box.h"
#include "record/qt/unit_history_window.h"
#include "webcam/qt/webcam_registration.h"

namespace vantrel {

void registerProgramModules() {
  useAllInstruments();
  registerWebcamWindow();
  // What the modules above the device framework add to its windows.
  registerServingBox();
  registerSwitchboxPages();
  registerCalibrationPage();
  // The data viewer's "Calibration" commands (certificate, fit, reference coefficients).
  registerCalibrationViewerCommands();
  // The datalogger's end-of-run summary is drawn with the certificate's numbers.
  runSummaryShower() = showRunSummary;
  // The data viewer's "Unit History..." from the lab's record.
  registerUnitHistoryCommand();
}

}  // namespace vantrel
