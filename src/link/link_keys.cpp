/*
 * Finds a socket folder that only this user can enter and names the link's keys after it.
 * linkSocketFolder picks a candidate folder, untrusted() checks it, and forUser stores the folder
 * or the reason it was refused.
 */
#include "link/link_keys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantrel {

namespace {

std::string octal(mode_t mode) {
  char text[8];
  // The mask keeps the permission and special bits and drops the file type, so a folder with mode
  // 040755 prints as "0755".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why `folder` (called `what` in the message) cannot hold the user's sockets; "" when it can.
std::string untrusted(const std::string& folder, const std::string& what) {
  struct stat info {};
  // lstat does not follow a symbolic link, so a link reads as "not a folder" and is refused.
  if (::lstat(folder.c_str(), &info) != 0)
    return what + " cannot be used: " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return what + " is not a folder";
  if (info.st_uid != ::getuid())
    return what + " belongs to another user (uid " + std::to_string(info.st_uid) +
           "), who could take or block the link's sockets there";
  // Any group or other bit fails: 0750 is refused, 0700 passes.
  if ((info.st_mode & 077) != 0)
    return what + " may be entered by other users (mode " + octal(info.st_mode) +
           ", not 0700), who could take or block the link's sockets there";
  return {};
}

}  // namespace

std::string linkSocketFolder(std::string* problem) {
  std::string why;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    const std::string folder = runtime;
    if (folder.front() != '/') why = "the runtime folder XDG_RUNTIME_DIR=" + folder + " is not an absolute path";
    else why = untrusted(folder, "the runtime folder " + folder + " (XDG_RUNTIME_DIR)");
    // A set but unusable XDG_RUNTIME_DIR gives no folder; the temporary folder is tried only when
    // the variable is unset or empty.
    if (why.empty()) return folder;
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
    // For uid 1000, TMPDIR "/tmp/" becomes "/tmp/vantrel-1000".
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/vantrel-" + std::to_string(::getuid());
    // EEXIST is accepted, and the existing folder then passes the same ownership and mode checks
    // as a new one.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      why = "the link's folder " + folder + " cannot be made: " + std::strerror(errno);
    else
      why = untrusted(folder, "the link's folder " + folder);
    if (why.empty()) return folder;
  }
  if (problem) *problem = why;
  return {};
}

LinkKeys LinkKeys::forUser(const std::string& name) {
  LinkKeys keys;
  keys.base = name + "-" + std::to_string(getuid());
  keys.socketFolder = linkSocketFolder(&keys.folderProblem);
  return keys;
}

}  // namespace vantrel
