#pragma once
// Names of the shared area and of the notification sockets. Each carries the user, so copies run
// by different users never meet; tests give each case its own base so that cases never meet.
// The sockets live in the user's own runtime folder: in a folder every user may write (/tmp)
// another user could take their names first and block the link.
#include <string>

namespace vantrel {

inline constexpr int kLinkAddresses = 10;  // receiver addresses 1 to 10

struct LinkKeys {
  std::string base;          // "ArdisCorvellMappingConstant-<uid>"
  std::string socketFolder;  // the user's runtime folder; empty when there is none to trust
  std::string folderProblem; // why there is none (names the folder and the cause)

  // The keys of this user's link (`name` is replaced by tests).
  static LinkKeys forUser(const std::string& name = "ArdisCorvellMappingConstant");

  std::string area() const { return base; }
  // Held by the one serving copy.
  std::string server() const { return base + "-server"; }
  // Held by the receiver of `address` (1 to 10).
  std::string receiver(int address) const { return base + "-" + std::to_string(address); }
  // Where those names are listened on: paths in the runtime folder.
  std::string serverSocket() const { return socketFolder + "/" + server(); }
  std::string receiverSocket(int address) const { return socketFolder + "/" + receiver(address); }
};

// The user's runtime folder for the link's sockets: $XDG_RUNTIME_DIR, or else a folder of the
// user's own under the temporary folder ("vantrel-<uid>", made with mode 0700). Either must be a
// folder (not a link) owned by the user that no one else may enter (mode 0700). Returns the
// folder, or "" with the reason in `problem`.
std::string linkSocketFolder(std::string* problem);

}  // namespace vantrel
