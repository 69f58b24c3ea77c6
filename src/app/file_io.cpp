#include "app/file_io.h"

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

namespace {

namespace fs = std::filesystem;

// What a save through `path` replaces: the file a chain of symbolic links ends at (an interface
// file kept elsewhere and linked in stays linked), or `path` itself. A link that points nowhere
// yet names the file to create.
std::optional<fs::path> fileBehindLinks(const fs::path& path, std::string* error) {
  fs::path at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) {
      setError(error, "cannot follow the link " + at.string() + ": " + ec.message());
      return std::nullopt;
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  setError(error, "cannot follow the links of " + path.string() + ": too many levels");
  return std::nullopt;
}

// Why `status` must not be replaced by a file, or nothing for a regular file or no file: a
// rename would put a plain file in place of a device node or a pipe that something else uses.
const char* notAFileReason(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    default: return nullptr;
  }
}

}  // namespace

// The data is flushed to the disk before the rename, so a power cut leaves the old file or the
// new one, never an empty one. The temporary file sits beside the file it replaces so that the
// rename stays within one file system.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  const std::optional<fs::path> behind = fileBehindLinks(path, error);
  if (!behind) return false;
  const std::string target = behind->string();
  std::error_code ec;
  const fs::file_status existing = fs::status(target, ec);
  if (const char* reason = notAFileReason(existing)) {
    setError(error, target + " is " + reason + ", not a file: it was not replaced");
    return false;
  }
  const std::string temp = temporaryPathFor(target);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    setError(error, "cannot create " + temp + ": " + std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                       ::fsync(::fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    setError(error, "cannot write " + temp);
    fs::remove(temp, ec);
    return false;
  }
  // A replaced file keeps who may read and write it.
  if (fs::is_regular_file(existing)) fs::permissions(temp, existing.permissions(), ec);
  fs::rename(temp, target, ec);
  if (ec) {
    setError(error, "cannot replace " + target + ": " + ec.message());
    std::error_code ignored;
    fs::remove(temp, ignored);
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
