/*
 * Resolves where the program's small files are read and written: beside the executable, in the
 * per-user data folder, or in the installed share folder. All three come from one process-wide
 * record, built on first use and overwritten by the setters. readPath and writePath choose between
 * them through programFolderWritable.
 */
#include "base/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Every folder ends in '/' so a file name can be appended; an empty folder becomes "./".
std::string withSlash(std::string folder) {
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string executableFolder() {
  std::error_code ec;
  // When the link to the running executable cannot be read, the current folder is used instead.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return withSlash(fs::current_path(ec).string());
  return withSlash(exe.parent_path().string());
}

struct Folders {
  std::string program = executableFolder();
  std::optional<bool> programWritable;
  std::string userData;  // empty: derive from the environment
};

Folders& folders() {
  static Folders f;
  return f;
}

}  // namespace

const std::string& programFolder() { return folders().program; }

void setProgramFolder(const std::string& folder, std::optional<bool> writable) {
  folders().program = withSlash(folder);
  folders().programWritable = writable;
}

std::string userDataFolder() {
  if (!folders().userData.empty()) return folders().userData;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(std::string(xdg) + "/vantrel");
  if (const char* home = std::getenv("HOME"); home && *home) return withSlash(std::string(home) + "/.local/share/vantrel");
  return withSlash(programFolder() + "userdata");
}

void setUserDataFolder(const std::string& folder) {
  folders().userData = folder.empty() ? std::string() : withSlash(folder);
}

std::string installedDataFolder() {
  // For "/usr/bin/" the first parent_path gives "/usr/bin" and the second "/usr", so the result is
  // "/usr/share/vantrel/".
  const fs::path prefix = fs::path(programFolder()).parent_path().parent_path();
  return withSlash((prefix / "share" / "vantrel").string());
}

bool programFolderWritable() {
  if (folders().programWritable) return *folders().programWritable;
  std::error_code ec;
  // An existing installed data folder counts as read-only whatever access() would say.
  if (fs::is_directory(installedDataFolder(), ec)) return false;
  return ::access(programFolder().c_str(), W_OK) == 0;
}

std::string readPath(const std::string& name) {
  std::error_code ec;
  if (!programFolderWritable()) {
    const std::string own = userDataFolder() + name;
    if (fs::exists(own, ec)) return own;
  }
  const std::string beside = programFolder() + name;
  // A file missing beside the executable falls back to the installed copy; when neither exists,
  // the path beside the executable is returned.
  if (!fs::exists(beside, ec)) {
    const std::string installed = installedDataFolder() + name;
    if (fs::exists(installed, ec)) return installed;
  }
  return beside;
}

std::string writePath(const std::string& name) {
  if (programFolderWritable()) return programFolder() + name;
  std::error_code ec;
  // An error from creating the folder is not reported here.
  fs::create_directories(userDataFolder(), ec);
  return userDataFolder() + name;
}

}  // namespace vantrel
