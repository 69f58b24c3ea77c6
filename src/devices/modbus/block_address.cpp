#include "devices/modbus/block_address.h"

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel::modbus {

std::optional<std::string> savedBlockAddress() {
  const auto text = readWholeFile(readPath(kAddressFile), kSettingFileLimit);
  if (!text) return std::nullopt;
  std::string line = text->substr(0, text->find_first_of("\r\n"));
  return line;
}

NetworkAddress blockAddress() {
  if (const auto saved = savedBlockAddress())
    if (auto a = parseNetworkAddress(*saved, kModbusTcpPort)) return *a;
  return {kDefaultBlockHost, kModbusTcpPort};
}

bool setBlockAddress(const std::string& text, std::string& message) {
  if (!parseNetworkAddress(text, kModbusTcpPort)) {
    message = "Please enter a valid IP address";
    return false;
  }
  std::string error;
  if (!writeFileAtomically(writePath(kAddressFile), text + "\r\n", &error)) {
    message = error;
    return false;
  }
  return true;
}

}  // namespace vantrel::modbus
