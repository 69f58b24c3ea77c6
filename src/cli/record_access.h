#pragma once
// The record a command works on: `--record WHERE`, else "record.txt", else the default SQLite file.
// Each command says which record it uses ("record<TAB>NAME" first), so a bench never writes to one
// record believing it is another.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "record/record_connection.h"

namespace vantrel::cli {

// Opens the record for `command` ("record add", "history" ...) and prints its name on `out`;
// nothing, with the reason on `err`, when it cannot be opened.
std::unique_ptr<RecordConnection> openRecordFor(const std::string& command, const std::optional<std::string>& spec,
                                                std::ostream& out, std::ostream& err);

// The words before the first option, and the words from it on.
struct SplitWords {
  std::vector<std::string> positional, options;
};
SplitWords splitAtFirstOption(const std::vector<std::string>& args, std::size_t from);

}  // namespace vantrel::cli
