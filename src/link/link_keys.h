#pragma once
// Names of the shared area and of the notification sockets. Each carries the user, so copies run
// by different users never meet; tests give each case its own base so that cases never meet.
#include <string>

namespace vantrel {

inline constexpr int kLinkAddresses = 10;  // receiver addresses 1 to 10

struct LinkKeys {
  std::string base;  // "ArdisCorvellMappingConstant-<uid>"

  // The keys of this user's link (`name` is replaced by tests).
  static LinkKeys forUser(const std::string& name = "ArdisCorvellMappingConstant");

  std::string area() const { return base; }
  // Held by the one serving copy.
  std::string server() const { return base + "-server"; }
  // Held by the receiver of `address` (1 to 10).
  std::string receiver(int address) const { return base + "-" + std::to_string(address); }
};

}  // namespace vantrel
