#pragma once
// Where the datalogger writes its store-files: a folder and a data block name chosen in the
// "Select Data Folder" dialog. The folder is remembered between runs in "savepath.txt" of the
// program folder. Paths are local 8-bit byte strings; folders always end with '/'.
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr const char* kSavePathFile = "savepath.txt";

// A data block name becomes part of file names: it must not be empty and must not contain
// " * / : < > ? \ or |. Spaces are fine.
bool IsValidDataBlockName(std::string_view name);

class DataFolder {
 public:
  // Reads "savepath.txt": its first line, when it names an existing folder, is the current
  // folder; otherwise (no file, empty line, folder gone) the program folder is. Not accepted.
  DataFolder();

  // --- What the dialog shows and the user changes ----------------------------------------------
  const std::string& currentFolder() const { return currentFolder_; }
  // Any folder text; a trailing '/' is added when missing. An empty text is ignored.
  void chooseFolder(const std::string& folder);
  const std::string& dataBlockName() const { return name_; }
  void setDataBlockName(const std::string& name) { name_ = name; }
  bool comparisonFileWanted() const { return comparisonWanted_; }
  void setComparisonFileWanted(bool wanted) { comparisonWanted_ = wanted; }

  // --- The caller's side --------------------------------------------------------------------
  // Before the dialog is shown: clears the accepted flag and takes the current folder and name as
  // the last accepted ones (so Cancel returns to them).
  void prepareToShow();
  bool accepted() const { return accepted_; }
  const std::string& lastAcceptedFolder() const { return lastFolder_; }
  const std::string& lastAcceptedName() const { return lastName_; }
  // Current folder + name, set by a successful ok().
  const std::string& storeFileBase() const { return storeFileBase_; }
  // Store-file base + ".mpf" when the tick was set at ok(), else empty.
  const std::string& comparisonFileName() const { return comparisonFileName_; }

  // --- Buttons ------------------------------------------------------------------------------
  // "OK": false for an invalid name (the accepted flag is cleared, nothing else changes; the
  // dialog shows message 30 and stays open). True: accepted, remembered, base and names set.
  bool ok();
  // "Cancel": not accepted; folder and name go back to the last accepted ones.
  void cancel();
  // Writes the current folder as the only line of "savepath.txt" (done whenever the dialog
  // closes). False when the file cannot be written.
  bool saveFolder() const;

 private:
  std::string currentFolder_;
  std::string name_;
  bool comparisonWanted_ = true;
  bool accepted_ = false;
  std::string lastFolder_, lastName_;
  std::string storeFileBase_, comparisonFileName_;
};

}  // namespace vantrel
