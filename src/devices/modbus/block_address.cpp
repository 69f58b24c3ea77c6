/*
 * Keeps the block's address in a one-line file in the program folder, read through readPath and
 * written through writePath. savedBlockAddress returns the raw first line for the settings field.
 * blockAddress validates it and falls back to the default host on port 502. setBlockAddress
 * rejects invalid text before writing the file atomically.
 */
#include "devices/modbus/block_address.h"

#include "base/file_io.h"
#include "base/program_folder.h"

#include <filesystem>

namespace vantrel::modbus {

std::optional<std::string> savedBlockAddress() {
  const auto text = readWholeFile(readPath(kAddressFile), kSettingFileLimit);
  if (!text) return std::nullopt;
  // Text stops at the first CR or LF; a file without a line break gives its whole text.
  std::string line = text->substr(0, text->find_first_of("\r\n"));
  return line;
}

NetworkAddress blockAddress(std::string* problem) {
  if (problem) problem->clear();
  const NetworkAddress fallback{kDefaultBlockHost, kModbusTcpPort};
  const std::string path = readPath(kAddressFile);
  std::error_code ec;
  // A missing file, or one whose status cannot be read, gives the default quietly, with no problem
  // text.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)) || ec) return fallback;
  std::string error;
  const auto text = readWholeFile(path, kSettingFileLimit, &error);
  std::string line;
  if (text) {
    line = text->substr(0, text->find_first_of("\r\n"));
    if (auto a = parseNetworkAddress(line, kModbusTcpPort)) return *a;
  }
  if (problem) {
    std::string shown;
    // The line in the message is cut to 40 characters, and control characters in it become '?'.
    for (char c : line.substr(0, 40)) shown += static_cast<unsigned char>(c) >= 0x20 && c != 0x7F ? c : '?';
    *problem = text ? "\"" + path + "\" holds no address (\"" + shown + "\"); using " + fallback.text()
                    : error + "; using " + fallback.text();
  }
  return fallback;
}

bool setBlockAddress(const std::string& text, std::string& message) {
  if (!parseNetworkAddress(text, kModbusTcpPort)) {
    message = "Please enter a valid IP address";
    return false;
  }
  std::string error;
  // The address is written with a CRLF ending, and it is read back up to the first CR or LF.
  if (!writeFileAtomically(writePath(kAddressFile), text + "\r\n", &error)) {
    message = error;
    return false;
  }
  return true;
}

}  // namespace vantrel::modbus
