/*
 * Checks, before a run starts, that the two output files of a base name can be written and are not
 * inputs of the command. prepareOutputBase makes the base's folder and hands each file to
 * writable. writable opens an existing file for appending, or creates and removes a temporary file
 * beside a missing one. outputOverInput compares each output with every named input by identity on
 * disk. Both return the first problem found as text.
 */
#include "cli/output_base.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "datalogger/store_file.h"

namespace vantrel::cli {

namespace {

namespace fs = std::filesystem;

std::string reason(int error) { return std::generic_category().message(error); }

// An existing file is opened for appending (and closed untouched); a missing one must be
// creatable in its folder, which a short-lived file of our own shows.
std::optional<std::string> writable(const std::string& path, const fs::path& folder) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    if (fs::is_directory(path, ec)) return path + ": " + reason(EISDIR);
    // O_NONBLOCK keeps the open of a FIFO that has no reader from waiting; the open then fails
    // instead.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return path + ": " + reason(errno);
    ::close(fd);
    return std::nullopt;
  }
  std::string probe = (folder / ".vantrel-write-check-XXXXXX").string();
  // mkstemp fills in the six X's in place, so the probe must be a writable string; it always makes
  // a new file, so no existing file is touched.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return path + ": " + reason(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> prepareOutputBase(const std::string& base) {
  const fs::path basePath(base);
  // A base such as "out/" has no filename part and names only a folder.
  if (!basePath.has_filename()) return base + ": " + "names a folder, not a data-block name";
  fs::path folder = basePath.parent_path();
  // A bare name like "run" has an empty parent, which means the current folder.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return folder.string() + ": " + ec.message();
  if (!fs::is_directory(folder, ec)) return folder.string() + ": " + reason(ENOTDIR);
  for (const std::string& path : {storeFileName(base), base + ".mpf"})
    if (auto problem = writable(path, folder)) return problem;
  return std::nullopt;
}

std::optional<std::string> outputOverInput(const std::string& base, const std::vector<NamedInput>& inputs) {
  for (const std::string& output : {storeFileName(base), base + ".mpf"})
    for (const auto& [input, what] : inputs)
      if (!input.empty() && sameFileOnDisk(output, input))
        return output + " is " + input + ", " + what + " of the command; choose another --out";
  return std::nullopt;
}

}  // namespace vantrel::cli
