#pragma once
// Whole-file reads and writes for the datalogger's small settings files ("ReferenceCoeffs.txt",
// ".tsu" set-ups). A save writes a temporary file beside the target and renames it over the
// target, so a failed save never leaves a half-written file behind.
#include <cstddef>
#include <optional>
#include <string>

namespace vantrel::settings_files {

// Up to `limit` bytes from the start of the file, or nullopt (reason in `error`) when it cannot be
// opened or read. `size` receives the whole file's size.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, std::size_t* size = nullptr,
                                         std::string* error = nullptr);

// Replaces the whole file by `bytes`. False (reason in `error`) when it fails; the earlier file is
// then as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

}  // namespace vantrel::settings_files
