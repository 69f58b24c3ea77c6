/*
 * Refuses a temperature-data file that holds no whole record and writes why on err, naming both
 * record sizes; a file with any record passes silently.
 */
#include "cli/short_ctd_check.h"

namespace vantrel::cli {

bool refusedAsNoTemperatureData(const CtdFile& file, const std::string& path, const std::string& lead,
                                std::ostream& err) {
  if (file.recordCount() != 0) return false;
  err << lead << ": " << path << " is not a temperature-data file: " << file.trailingBytes()
      << " bytes, less than one record (" << kOldChannelRecordSize << " or " << kChannelRecordSize << " bytes)\n";
  return true;
}

}  // namespace vantrel::cli
