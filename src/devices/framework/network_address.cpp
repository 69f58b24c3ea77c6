/*
 * Turns a user-typed address into a host and a port, and back into text. The parser first trims
 * the surrounding blanks and then follows one of three paths: a bracketed IPv6 host with an
 * optional port, a bare address with several colons taken as IPv6 without a port, or a host with
 * at most one colon before its port.
 */
#include "devices/framework/network_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vantrel {

namespace {

bool validPort(const std::string& text, int& port) {
  int p = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
  // The whole text must be digits forming a number from 1 to 65535. "80x" fails because end stops
  // short, and "70000" fails on range. The port is written only on success.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || p < 1 || p > 65535) return false;
  port = p;
  return true;
}

// An IPv6 address, with an optional zone after "%" ("fe80::1%eth0").
bool validIpv6(const std::string& host) {
  const auto percent = host.find('%');
  const std::string address = host.substr(0, percent);
  if (percent != std::string::npos) {
    const std::string zone = host.substr(percent + 1);
    // The zone after "%" must not be empty and may hold only letters, digits, "_", "-" and ".".
    // Only the part before the "%" goes to inet_pton.
    if (zone.empty() || !std::all_of(zone.begin(), zone.end(), [](unsigned char c) {
          return std::isalnum(c) || c == '_' || c == '-' || c == '.';
        }))
      return false;
  }
  in6_addr bytes{};
  return inet_pton(AF_INET6, address.c_str(), &bytes) == 1;
}

// A host name or IPv4 address: letters, digits, "-", "." and "_" only.
bool validHostName(const std::string& host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_';
  });
}

}  // namespace

std::string NetworkAddress::text() const {
  // After parsing, a colon can only remain in an IPv6 host, and such a host gets brackets: host
  // "::1" with port 502 gives "[::1]:502".
  const std::string shown = host.find(':') == std::string::npos ? host : "[" + host + "]";
  return shown + ":" + std::to_string(port);
}

std::optional<NetworkAddress> parseNetworkAddress(const std::string& raw, int defaultPort) {
  auto first = raw.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const std::string text = raw.substr(first, raw.find_last_not_of(" \t\r\n") - first + 1);
  NetworkAddress a;
  a.port = defaultPort;
  if (text.front() == '[') {
    // "[IPv6]" or "[IPv6]:port".
    const auto close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    // For "[::1]:502", close is 4, the host becomes "::1" and rest is ":502". An empty rest keeps
    // defaultPort.
    a.host = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || !validPort(rest.substr(1), a.port))) return std::nullopt;
    if (!validIpv6(a.host)) return std::nullopt;
    return a;
  }
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) {
    a.host = text;
  } else if (text.find(':') == colon) {
    // One colon: host and port.
    a.host = text.substr(0, colon);
    if (!validPort(text.substr(colon + 1), a.port)) return std::nullopt;
  } else {
    // More: a bare IPv6 address, which cannot carry a port without brackets.
    if (!validIpv6(text)) return std::nullopt;
    a.host = text;
    return a;
  }
  // The host-name check runs only on the no-colon and one-colon paths; the IPv6 paths have already
  // returned.
  if (!validHostName(a.host)) return std::nullopt;
  return a;
}

}  // namespace vantrel
