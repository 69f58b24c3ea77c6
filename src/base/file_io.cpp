#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vantrel {

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string systemText(int error) { return std::generic_category().message(error); }

// Why `info` is not a regular file, or nothing when it is.
std::optional<std::string> notRegular(const std::string& path, const struct stat& info) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return path + " is a folder";
  return path + " is not a regular file";
}

// Up to `limit` bytes from the start of the regular file at `path`, with the whole file's size in
// `size`. The path is looked at before it is opened: opening a pipe would wait for a writer and a
// device may never end. It is opened without waiting all the same (the path may change in
// between) and checked again. Files of the system such as /proc ones state no size: reading one
// byte past `limit` tells whether there is more. With `onlyWhole`, a file that states a size over
// `limit` is not read at all (nothing but `size` is of use then).
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, bool onlyWhole,
                                           std::uint64_t& size, std::string* error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    setError(error, "cannot open " + path + ": " + systemText(errno));
    return std::nullopt;
  }
  if (auto why = notRegular(path, info)) {
    setError(error, *why);
    return std::nullopt;
  }
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    setError(error, "cannot open " + path + ": " + systemText(errno));
    return std::nullopt;
  }
  if (auto why = notRegular(path, info)) {
    setError(error, *why);
    return std::nullopt;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  if (onlyWhole && size > limit) return std::string();
  const std::size_t wanted = limit == SIZE_MAX ? limit : limit + 1;
  std::string bytes;
  char buffer[16 * 1024];
  while (bytes.size() < wanted) {
    const ssize_t n = ::read(fd.get(), buffer, std::min(sizeof buffer, wanted - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      setError(error, "cannot read " + path + ": " + systemText(errno));
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  size = std::max<std::uint64_t>(size, bytes.size());
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit, std::string* error) {
  std::uint64_t size = 0;
  auto bytes = readRegularFile(path, limit, true, size, error);
  if (bytes && size > limit) {
    setError(error, path + " is too large: " + std::to_string(size) + " bytes, at most " + std::to_string(limit));
    return std::nullopt;
  }
  return bytes;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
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
namespace {

// A file written beside its target, waiting to be renamed over it.
struct StagedFile {
  std::string temp;
  std::string target;
};

// Writes `bytes` to the temporary file of `path` (after its links), flushed to the disk.
std::optional<StagedFile> stage(const std::string& path, const std::string& bytes, std::string* error) {
  const std::optional<fs::path> behind = fileBehindLinks(path, error);
  if (!behind) return std::nullopt;
  const std::string target = behind->string();
  std::error_code ec;
  const fs::file_status existing = fs::status(target, ec);
  if (const char* reason = notAFileReason(existing)) {
    setError(error, target + " is " + reason + ", not a file: it was not replaced");
    return std::nullopt;
  }
  const std::string temp = temporaryPathFor(target);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    setError(error, "cannot create " + temp + ": " + std::strerror(errno));
    return std::nullopt;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                       ::fsync(::fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    setError(error, "cannot write " + temp);
    fs::remove(temp, ec);
    return std::nullopt;
  }
  // A replaced file keeps who may read and write it.
  if (fs::is_regular_file(existing)) fs::permissions(temp, existing.permissions(), ec);
  return StagedFile{temp, target};
}

void discard(const std::vector<StagedFile>& staged) {
  for (const StagedFile& s : staged) {
    std::error_code ignored;
    fs::remove(s.temp, ignored);
  }
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  return writeFilesAtomically({{path, bytes}}, error);
}

bool writeFilesAtomically(const std::vector<FileToWrite>& files, std::string* error) {
  std::vector<StagedFile> staged;
  for (const FileToWrite& f : files) {
    std::optional<StagedFile> s = stage(f.path, f.bytes, error);
    if (!s) {
      discard(staged);
      return false;
    }
    staged.push_back(std::move(*s));
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    std::error_code ec;
    fs::rename(staged[i].temp, staged[i].target, ec);
    if (ec) {
      setError(error, "cannot replace " + staged[i].target + ": " + ec.message());
      discard({staged.begin() + static_cast<std::ptrdiff_t>(i), staged.end()});
      return false;
    }
  }
  return true;
}

bool sameFileOnDisk(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat x {}, y {};
  const bool haveX = ::stat(a.c_str(), &x) == 0, haveY = ::stat(b.c_str(), &y) == 0;
  if (haveX && haveY) return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
  if (haveX != haveY) return false;
  // Neither exists yet: the same name once the existing part of each path is resolved (a
  // dangling link resolves to the name it points at).
  std::error_code ea, eb;
  auto place = [](const std::string& p, std::error_code& ec) {
    std::string error;
    const std::optional<fs::path> behind = fileBehindLinks(p, &error);
    return fs::weakly_canonical(fs::absolute(behind ? *behind : fs::path(p), ec), ec);
  };
  const fs::path pa = place(a, ea), pb = place(b, eb);
  return !ea && !eb && pa == pb;
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, std::size_t* size,
                                         std::string* error) {
  std::uint64_t whole = 0;
  auto bytes = readRegularFile(path, limit, false, whole, error);
  if (bytes && size) *size = static_cast<std::size_t>(std::min<std::uint64_t>(whole, SIZE_MAX));
  return bytes;
}

}  // namespace vantrel
