#pragma once
// Where the networked block is: "ipaddress.txt" in the program folder holds "host", "host:port",
// an IPv6 address ("::1") or one in brackets with a port ("[::1]:502") on its first line; Modbus
// TCP's port 502 when no port is given.
#include <optional>
#include <string>

#include "devices/framework/network_address.h"

namespace vantrel::modbus {

inline constexpr int kModbusTcpPort = 502;
inline constexpr const char* kAddressFile = "ipaddress.txt";
// Used while no address has been set (a private address, as blocks leave the factory).
inline constexpr const char* kDefaultBlockHost = "192.168.1.200";

// The first line of the file as typed, or nullopt when there is no file.
std::optional<std::string> savedBlockAddress();
// The address the block is reached at: the file's, else the default; port 502 when absent. A file
// that is there but gives no address (damaged, unreadable) also leads to the default; `problem`,
// when given, then gets a line naming the file and what is used instead (else it is emptied).
NetworkAddress blockAddress(std::string* problem = nullptr);
// "Set IP Address": writes `text` as the file's only line when it is a valid address; false with
// the message to show otherwise.
bool setBlockAddress(const std::string& text, std::string& message);

}  // namespace vantrel::modbus
