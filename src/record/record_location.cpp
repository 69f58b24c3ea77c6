#include "record/record_location.h"

#include <filesystem>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {

namespace {

constexpr const char* kUriLead = "postgresql://";

bool allDigits(const std::string& text) {
  // At most five digits, so the std::stoi calls on a port can never overflow; the caller checks
  // the 1 to 65535 range.
  return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

RecordLocationParse refuse(const std::string& spec, const std::string& why) {
  return {std::nullopt, "the record \"" + spec + "\" " + why};
}

RecordLocationParse parseUri(const std::string& spec) {
  const std::string rest = spec.substr(std::string(kUriLead).size());
  if (rest.find_first_of("?#") != std::string::npos) return refuse(spec, "has options; only USER@HOST:PORT/DATABASE is read");
  const auto at = rest.find('@');
  // The slash is sought only after the '@', so a slash inside the user part does not end the host.
  const auto slash = rest.find('/', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || slash == std::string::npos)
    return refuse(spec, "is not postgresql://USER@HOST:PORT/DATABASE");
  RecordLocation location;
  location.engine = RecordLocation::Engine::Postgres;
  location.user = rest.substr(0, at);
  if (const auto colon = location.user.find(':'); colon != std::string::npos)
    // Never repeated: the message would carry the password into a terminal or a log.
    return refuse(kUriLead + location.user.substr(0, colon) + ":***" + rest.substr(at),
                  "holds a password; keep it in ~/.pgpass or PGPASSWORD instead");
  std::string hostPort = rest.substr(at + 1, slash - at - 1);
  location.database = rest.substr(slash + 1);
  // A port is split off only at a colon with no ']' after it. "[::1]:5433" gives port 5433, while
  // in "[::1]" the last colon lies inside the brackets, so the whole text stays the host and the
  // port stays 5432.
  if (const auto colon = hostPort.rfind(':'); colon != std::string::npos && hostPort.find(']', colon) == std::string::npos) {
    const std::string port = hostPort.substr(colon + 1);
    if (!allDigits(port) || std::stoi(port) < 1 || std::stoi(port) > 65535) return refuse(spec, "has no valid port");
    location.port = std::stoi(port);
    hostPort.resize(colon);
  }
  // The brackets are removed here, and displayName puts them back for any host that holds a colon.
  if (hostPort.size() > 2 && hostPort.front() == '[' && hostPort.back() == ']') hostPort = hostPort.substr(1, hostPort.size() - 2);
  location.host = hostPort;
  if (location.user.empty() || location.host.empty() || location.database.empty() ||
      location.database.find('/') != std::string::npos)
    return refuse(spec, "is not postgresql://USER@HOST:PORT/DATABASE");
  return {location, {}};
}

}  // namespace

std::string RecordLocation::displayName() const {
  if (engine == Engine::Sqlite) return path;
  // A host with a colon is taken as IPv6 and written in brackets. The port is always written, so a
  // URI given without one shows as :5432.
  const bool v6 = host.find(':') != std::string::npos;
  return std::string(kUriLead) + user + '@' + (v6 ? "[" + host + "]" : host) + ':' + std::to_string(port) + '/' + database;
}

RecordLocationParse ParseRecordSpec(const std::string& spec) {
  if (spec.empty()) return {std::nullopt, "the record is named by an empty text"};
  if (spec.rfind(kUriLead, 0) == 0) return parseUri(spec);
  if (spec.find("://") != std::string::npos) return refuse(spec, "is neither a file nor a postgresql:// URI");
  RecordLocation location;
  location.path = spec;
  return {location, {}};
}

RecordLocationParse ResolveRecordLocation(const std::optional<std::string>& commandLineSpec) {
  if (commandLineSpec) return ParseRecordSpec(*commandLineSpec);
  // Read with a bound: a pipe or a device in the file's place must not hold the start up.
  const std::string settingPath = readPath(kRecordSettingFile);
  std::string error;
  if (const auto text = readWholeFile(settingPath, kSettingFileLimit, &error)) {
    // Only the first line counts, and its trailing CR, blanks and tabs are cut, so a file saved
    // with Windows line ends names the same record. A blank first line falls through to the
    // default file.
    std::string line = text->substr(0, text->find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) return ParseRecordSpec(line);
  } else if (std::filesystem::exists(settingPath)) {
    return {std::nullopt, "\"" + settingPath + "\" cannot be read: " + error};
  }
  RecordLocation location;
  location.path = userDataFolder() + kDefaultRecordFile;
  return {location, {}};
}

}  // namespace vantrel
