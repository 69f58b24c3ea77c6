#pragma once
// The datalogger window and the lab's record: at Start the reference standard's due date is
// checked (an overdue standard stops the test, unless service mode overrides it; one due soon is
// warned about), and a completed test records itself in the background, so the window never waits
// for a database. A record that cannot be reached leaves the files for `vantrel-cli record sync`.
#include "datalogger/qt/datalogger_window.h"

namespace vantrel {

// Fills the two record callbacks of `options`; the record is the one "record.txt" names, else the
// default file in the data folder.
void addRecordCallbacks(DataloggerWindowOptions& options);

}  // namespace vantrel
