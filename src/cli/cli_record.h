#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-cli record add FILE.ctd... [--record WHERE]: records temperature-data files made before or
// elsewhere, one line each: "recorded<TAB>FILE" or "already recorded<TAB>FILE" (a file's hash makes
// it one calibration however often it is added). Exit 1 when one was not recorded.
// vantrel-cli record list [--unit SERIAL] [--record WHERE]: one line per calibration,
// "calibration<TAB>ID<TAB>YYYY-MM-DD<TAB>UNIT SERIAL<TAB>MODEL<TAB>REFERENCE SERIAL<TAB>FILE".
// vantrel-cli record sync [--record WHERE]: records the files finished tests could not record.
// Exit 1 when files stay to be recorded.
int runRecord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runRecordCommand(const std::vector<std::string>& args);

}  // namespace vantrel::cli
