/*
 * Reads a whole file into memory, and writes one by way of a temporary file that is renamed over
 * the target, so the target changes only after the new bytes were written and closed. Both report
 * failures as text through an optional error pointer and use the result (nullopt or false) to
 * signal failure.
 */
#include "interface/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantrel {

namespace {
// A null pointer means the caller wants no text; the return value alone then tells success.
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
  std::error_code ec;
  // A folder is refused by name. Its error code is ignored, so a path that cannot be inspected
  // goes on to the open below.
  if (std::filesystem::is_directory(path, ec)) {
    setError(error, path + " is a folder");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setError(error, "cannot open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  // Reads up to the end of the file. Only bad() counts as a failure, since reaching the end is the
  // normal stop.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    setError(error, "cannot read " + path);
    return std::nullopt;
  }
  return bytes;
}

std::string temporaryPathFor(const std::string& path) { return path + ".saving"; }

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  const std::string temp = temporaryPathFor(path);
  {
    // trunc replaces any temporary left by an earlier save that stopped before its rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      setError(error, "cannot create " + temp + ": " + std::strerror(errno));
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check also catches errors from flushing the buffer, not only from write.
    out.close();
    if (!out) {
      setError(error, "cannot write " + temp);
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The target changes only here. If the rename fails, the old file stays and the temporary is
  // removed.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    setError(error, "cannot replace " + path + ": " + ec.message());
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

}  // namespace vantrel
