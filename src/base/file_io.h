#pragma once
// Whole-file reads and replace-by-rename writes for the small record files of the program.
#include <cstddef>
#include <optional>
#include <string>

namespace vantrel {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of the regular file at `path`, or nullopt with a one-line reason naming the file in
// `error`. Anything but a regular file (a folder, a pipe, a device) is refused without waiting on it,
// and so is a file of more than `limit` bytes: every reader states the most its kind of file holds.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit, std::string* error = nullptr);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so that a
// failure at any point leaves the previous file as it was. When `path` is a symbolic link the
// file it leads to is replaced that way and the link stays. A folder, device node, pipe or socket
// is never replaced. False (reason in `error`) on failure.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Up to `limit` bytes from the start of the regular file at `path`, or nullopt (reason in `error`)
// when it is not a regular file or cannot be opened or read. `size` receives the whole file's size.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, std::size_t* size = nullptr,
                                         std::string* error = nullptr);

// The most a one-line settings file of the program folder is read with (a folder, a port list).
inline constexpr std::size_t kSettingFileLimit = 64 * 1024;

// The temporary name used while saving `path`.
std::string temporaryPathFor(const std::string& path);

}  // namespace vantrel
