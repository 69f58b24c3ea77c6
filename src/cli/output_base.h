#pragma once
// The files an unattended run will write, checked before any device opens: a run of hours that
// cannot write its result must not start at all.
#include <optional>
#include <string>

namespace vantrel::cli {

// Makes BASE's folder when it is missing and checks that the store-file (BASE.txt) and the
// comparison file (BASE.mpf) can be written there (existing files are opened for appending,
// nothing is changed). Returns "PATH: reason" for the first one that cannot.
std::optional<std::string> prepareOutputBase(const std::string& base);

}  // namespace vantrel::cli
