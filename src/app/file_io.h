#pragma once
// Whole-file reads and replace-by-rename writes for the small record files of the program.
#include <cstddef>
#include <optional>
#include <string>

namespace vantrel {

// The file's bytes, or nullopt (with a reason in `error`) when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path, std::string* error = nullptr);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that a
// failure at any point leaves the previous file as it was. When `path` is a symbolic link the
// file it leads to is replaced that way and the link stays. A folder, device node, pipe or socket
// is never replaced. False (reason in `error`) on failure.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Up to `limit` bytes from the start of the file, or nullopt (reason in `error`) when it cannot be
// opened or read. `size` receives the whole file's size.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, std::size_t* size = nullptr,
                                         std::string* error = nullptr);

// The temporary name used while saving `path`.
std::string temporaryPathFor(const std::string& path);

}  // namespace vantrel
