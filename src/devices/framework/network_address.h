#pragma once
// A networked instrument's address as the user gives it: "host", "host:port", an IPv6 address
// ("::1", "fe80::1%eth0") or an IPv6 address in brackets with a port ("[::1]:502").
#include <optional>
#include <string>

namespace vantrel {

struct NetworkAddress {
  std::string host;  // an IPv6 address without its brackets
  int port = 0;
  // "host:port", with an IPv6 host in brackets ("[::1]:502") so the port stays apart.
  std::string text() const;
};

// nullopt for an empty host, blanks or other bytes no host name holds, an IPv6 address that is
// none (":::1", "[::1" without its bracket), or a port outside 1..65535 or not a number.
std::optional<NetworkAddress> parseNetworkAddress(const std::string& text, int defaultPort);

}  // namespace vantrel
