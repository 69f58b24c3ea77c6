/*
 * Opens the record a command works on, and splits command words at the first option. openRecordFor
 * resolves the location and makes the per-user folder for the default SQLite record. It then opens
 * the record and prints its name on out. Each failure goes to err under the command's name and
 * yields null.
 */
#include "cli/record_access.h"

#include <filesystem>

#include "base/program_folder.h"
#include "record/record_location.h"

namespace vantrel::cli {

std::unique_ptr<RecordConnection> openRecordFor(const std::string& command, const std::optional<std::string>& spec,
                                                std::ostream& out, std::ostream& err) {
  const RecordLocationParse parse = ResolveRecordLocation(spec);
  if (!parse.location) {
    err << "vantrel-cli " << command << ": " << parse.problem << '\n';
    return nullptr;
  }
  if (!spec && parse.location->engine == RecordLocation::Engine::Sqlite &&
      parse.location->path == userDataFolder() + kDefaultRecordFile) {
    // The default record lives in the per-user data folder, made on first use.
    std::error_code ec;
    std::filesystem::create_directories(userDataFolder(), ec);
  }
  std::string problem;
  auto record = RecordConnection::open(*parse.location, problem);
  if (!record) {
    err << "vantrel-cli " << command << ": " << problem << '\n';
    return nullptr;
  }
  out << "record\t" << parse.location->displayName() << '\n';
  return record;
}

SplitWords splitAtFirstOption(const std::vector<std::string>& args, std::size_t from) {
  SplitWords words;
  std::size_t i = from;
  // For example, {a, --x, b} from 0 gives positional {a} and options {--x, b}.
  for (; i < args.size() && args[i].rfind("--", 0) != 0; ++i) words.positional.push_back(args[i]);
  words.options.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return words;
}

}  // namespace vantrel::cli
