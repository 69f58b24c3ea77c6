#pragma once
// A networked instrument's address as the user gives it: "host" or "host:port".
#include <optional>
#include <string>

namespace vantrel {

struct NetworkAddress {
  std::string host;
  int port = 0;
  std::string text() const { return host + ":" + std::to_string(port); }
};

// nullopt for an empty host, blanks inside, or a port outside 1..65535 or not a number.
std::optional<NetworkAddress> parseNetworkAddress(const std::string& text, int defaultPort);

}  // namespace vantrel
