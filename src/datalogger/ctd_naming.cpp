/*
 * Builds the names of the temperature-data files, and the notices for serial numbers holding
 * characters those names cannot carry. Label and serial go through cleanFileNamePart.
 * serialChangeNotices tests each serial against the same character set, so a notice appears just
 * for a serial that cleaning would change.
 */
#include "datalogger/ctd_naming.h"

namespace vantrel {

namespace {

// The characters replaced by '_' in file-name parts.
constexpr std::string_view kFileNameCharacters = "\\/:*?\"<>|";
// The record's label field holds 20 characters.
constexpr std::size_t kLabelWidth = 20;

}  // namespace

std::string cleanFileNamePart(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (kFileNameCharacters.find(c) != std::string_view::npos) c = '_';
  return out;
}

bool hasFileNameCharacters(std::string_view text) {
  return text.find_first_of(kFileNameCharacters) != std::string_view::npos;
}

std::string unitSerialOfRecord(const std::vector<std::string>& unitSerials, std::size_t p) {
  // The leading space is part of the text " None".
  return p < unitSerials.size() ? unitSerials[p] : std::string(" None");
}

std::string ctdFileName(const std::string& storeFileBase, std::size_t p, std::string_view label,
                        std::string_view serial) {
  // Base "run", p 0, label "Ref/dev", serial "A1" give "run-1-Ref_dev-A1.ctd"; the base is not
  // cleaned, so its folder separators stay.
  return storeFileBase + "-" + std::to_string(p + 1) + "-" + cleanFileNamePart(label.substr(0, kLabelWidth)) +
         "-" + cleanFileNamePart(serial) + ".ctd";
}

std::string serialChangeNotice(std::string_view serial) {
  return "Invalid characters (\\ / : * ? \" < > | ) in Serial Number " + std::string(serial) +
         " replaced with _ in CTD filename";
}

std::vector<std::string> serialChangeNotices(const std::vector<std::string>& unitSerials) {
  std::vector<std::string> notices;
  for (const std::string& serial : unitSerials)
    if (!serial.empty() && hasFileNameCharacters(serial)) notices.push_back(serialChangeNotice(serial));
  return notices;
}

}  // namespace vantrel
