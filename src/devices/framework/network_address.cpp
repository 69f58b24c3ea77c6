#include "devices/framework/network_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vantrel {

std::optional<NetworkAddress> parseNetworkAddress(const std::string& raw, int defaultPort) {
  auto first = raw.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const std::string text = raw.substr(first, raw.find_last_not_of(" \t\r\n") - first + 1);
  NetworkAddress a;
  a.port = defaultPort;
  const auto colon = text.rfind(':');
  // One colon: host and port. More (an IPv6 address) or none: all host.
  if (colon != std::string::npos && text.find(':') == colon) {
    a.host = text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    int p = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
      return std::nullopt;
    a.port = p;
  } else {
    a.host = text;
  }
  if (a.host.empty() || std::any_of(a.host.begin(), a.host.end(), [](unsigned char c) { return std::isspace(c); }))
    return std::nullopt;
  return a;
}

}  // namespace vantrel
