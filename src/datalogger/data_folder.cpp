/*
 * Keeps the folder and data block name chosen in the data-folder dialog, along with the last
 * accepted pair so Cancel can restore it. The constructor takes the folder remembered in
 * savepath.txt, or the program folder. ok() checks the name and derives the store-file base and
 * the comparison file name from the current folder. saveFolder() writes the current folder back
 * for the next run.
 */
#include "datalogger/data_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {
namespace {

std::string withSeparator(std::string folder) {
  // An empty text stays empty; only '/' counts as a separator.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The first line of "savepath.txt" when it names a folder that still exists.
std::string rememberedFolder() {
  // An unreadable file leaves no remembered folder, and the constructor then uses the program
  // folder.
  const auto bytes = readWholeFile(readPath(kSavePathFile), kSettingFileLimit);
  if (!bytes) return {};
  std::istringstream in(*bytes);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty()) return {};
  std::error_code ec;
  // An error while checking counts as no folder.
  if (!std::filesystem::is_directory(line, ec)) return {};
  return withSeparator(line);
}

}  // namespace

bool IsValidDataBlockName(std::string_view name) {
  return !name.empty() && name.find_first_of("\"*/:<>?\\|") == std::string_view::npos;
}

DataFolder::DataFolder() {
  currentFolder_ = rememberedFolder();
  if (currentFolder_.empty()) currentFolder_ = programFolder();
}

void DataFolder::chooseFolder(const std::string& folder) {
  if (!folder.empty()) currentFolder_ = withSeparator(folder);
}

void DataFolder::prepareToShow() {
  accepted_ = false;
  lastFolder_ = currentFolder_;
  lastName_ = name_;
}

bool DataFolder::ok() {
  if (!IsValidDataBlockName(name_)) {
    accepted_ = false;
    return false;
  }
  accepted_ = true;
  lastFolder_ = currentFolder_;
  lastName_ = name_;
  storeFileBase_ = currentFolder_ + name_;
  // The comparison file name follows the tick as it stands at this call; a later change takes
  // effect only at the next ok().
  comparisonFileName_ = comparisonWanted_ ? storeFileBase_ + ".mpf" : std::string();
  return true;
}

void DataFolder::cancel() {
  accepted_ = false;
  // lastFolder_ is empty only before any prepareToShow or ok(); the current folder is then kept.
  currentFolder_ = lastFolder_.empty() ? currentFolder_ : lastFolder_;
  name_ = lastName_;
}

bool DataFolder::saveFolder() const {
  std::ofstream out(writePath(kSavePathFile), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // CR LF, which rememberedFolder strips when it reads the line back.
  out << currentFolder_ << "\r\n";
  return static_cast<bool>(out.flush());
}

}  // namespace vantrel
