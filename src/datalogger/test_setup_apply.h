#pragma once
// A loaded test set-up applied to the datalogger: the test parameters, then the set-point and
// reference rows as saved (a row that cannot serve any more is not chosen). The window and the
// unattended run both go through here.
#include "datalogger/datalogger.h"
#include "datalogger/test_setup_file.h"

namespace vantrel {

// `base` carries what the file does not hold (the capture choice, for one).
TestSettings TestSettingsFromSetup(const TestSetup& setup, TestSettings base);

void ApplyTestSetup(Datalogger& datalogger, const TestSetup& setup);

}  // namespace vantrel
