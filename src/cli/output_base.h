#pragma once
// The files an unattended run will write, checked before any device opens: a run of hours that
// cannot write its result must not start at all.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::cli {

// Makes BASE's folder when it is missing and checks that the store-file (BASE.txt) and the
// comparison file (BASE.mpf) can be written there (existing files are opened for appending,
// nothing is changed). Returns "PATH: reason" for the first one that cannot.
std::optional<std::string> prepareOutputBase(const std::string& base);

// An input of the command, and what it is to the command ("the interface file").
using NamedInput = std::pair<std::string, std::string>;
// "PATH is FILE, the interface file of the command; choose another --out" when the store-file
// or the comparison file of BASE is one of `inputs` (compared by identity: a link, "./" or
// "dir/.." does not hide it); nullopt otherwise. Appending a run's lines to its own interface
// file would spoil the file the next run loads.
std::optional<std::string> outputOverInput(const std::string& base, const std::vector<NamedInput>& inputs);

}  // namespace vantrel::cli
