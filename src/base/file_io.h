#pragma once
// Whole-file reads and replace-by-rename writes for the small record files of the program.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// Writes several files as one: every one is first written to its temporary file, and only when
// all were written are they renamed into place. A failure before the renames leaves every file as
// it was; `error` names the file that failed. For outputs that belong together (a certificate's
// PDF and its CSV), so that one is never left without the other.
struct FileToWrite {
  std::string path;
  std::string bytes;
};
bool writeFilesAtomically(const std::vector<FileToWrite>& files, std::string* error = nullptr);

// True when `a` and `b` name the same file: the same device and inode, whatever links or spelling
// lead to it; for a file that does not exist yet, the same place once its folder's links are
// followed ("./F" and "F", "dir/../F"). An output is compared with the inputs by this before
// anything is written.
bool sameFileOnDisk(const std::string& a, const std::string& b);

// Up to `limit` bytes from the start of the regular file at `path`, or nullopt (reason in `error`)
// when it is not a regular file or cannot be opened or read. `size` receives the whole file's size.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, std::size_t* size = nullptr,
                                         std::string* error = nullptr);

// The most a one-line settings file of the program folder is read with (a folder, a port list).
inline constexpr std::size_t kSettingFileLimit = 64 * 1024;

// The temporary name used while saving `path`.
std::string temporaryPathFor(const std::string& path);

}  // namespace vantrel
