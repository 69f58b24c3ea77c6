#pragma once
// Where the program keeps its small files (translation files, "default.int", "comports.txt", ...).
// They live beside the executable. An installed program (in `<prefix>/bin/`, its files in
// `<prefix>/share/vantrel/`) sits in a folder that is not its own to write to; then the files the
// program writes go to the per-user data folder instead, and reads look there first so that what
// the user saved wins over what was installed.
#include <optional>
#include <string>

namespace vantrel {

// Folder of the running executable, with a trailing '/'.
const std::string& programFolder();
// Replaces the program folder (the toolkit layer passes the application folder; tests pass a
// scratch folder). `writable` overrides the access check, so tests can act as if the folder were
// read-only even when they run as root.
void setProgramFolder(const std::string& folder, std::optional<bool> writable = std::nullopt);

// `$XDG_DATA_HOME/vantrel/`, else `~/.local/share/vantrel/`, with a trailing '/'.
std::string userDataFolder();
// Replaces the per-user data folder (tests); an empty text restores the rule above.
void setUserDataFolder(const std::string& folder);

// `<prefix>/share/vantrel/` for a program folder `<prefix>/bin/`, with a trailing '/'.
std::string installedDataFolder();

// False for an installed program (its installed data folder exists) even when run by a user who
// could write to it: settings are each user's own.
bool programFolderWritable();

// Path to read `name` from: the per-user copy when the program folder is not writable and that
// copy exists, otherwise the program folder's, or the installed data folder's when only that
// exists.
std::string readPath(const std::string& name);
// Path to write `name` to: the program folder when writable, otherwise the per-user data folder
// (created on demand).
std::string writePath(const std::string& name);

}  // namespace vantrel
