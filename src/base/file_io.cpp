#include "base/file_io.h"

#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantrel {

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    setError(error, path + " is a folder");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setError(error, "cannot open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    setError(error, "cannot read " + path);
    return std::nullopt;
  }
  return bytes;
}

std::string temporaryPathFor(const std::string& path) { return path + ".saving"; }

// The data is flushed to the disk before the rename, so a power cut leaves the old file or the
// new one, never an empty one.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  const std::string temp = temporaryPathFor(path);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    setError(error, "cannot create " + temp + ": " + std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                       ::fsync(::fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !closed) {
    setError(error, "cannot write " + temp);
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    setError(error, "cannot replace " + path + ": " + ec.message());
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, std::size_t* size,
                                         std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    setError(error, path + " is a folder");
    return std::nullopt;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    setError(error, "cannot open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  std::size_t total = 0;
  bool failed = false;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (bytes.size() < limit) bytes.append(buffer, std::min(n, limit - bytes.size()));
    total += n;
    if (n < sizeof buffer) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  std::fclose(f);
  if (failed) {
    setError(error, "cannot read " + path);
    return std::nullopt;
  }
  if (size) *size = total;
  return bytes;
}

}  // namespace vantrel
