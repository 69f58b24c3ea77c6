#pragma once
// A coefficient file named on the command line: it must exist and hold what the datalogger's
// "Reference Standard" page saves. The datalogger itself falls back to "no correction" on a
// damaged file (and creates a missing one); a command that was told which file to use must not
// quietly correct nothing.
#include <iosfwd>
#include <optional>
#include <string>

#include "datalogger/reference_correction.h"

namespace vantrel::cli {

// The standard the file describes, or nullopt with one line on `err` saying what is wrong
// (missing, not a regular file, too short, a line that is not what it must be).
std::optional<ReferenceStandard> loadCoefficientFile(const std::string& path, std::ostream& err);

// Why the file's text is not a complete coefficient file, or nullopt when it is.
std::optional<std::string> coefficientTextProblem(const std::string& text);

}  // namespace vantrel::cli
