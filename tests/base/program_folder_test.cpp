#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/program_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class ProgramFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vantrel-folder-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "program");
    setUserDataFolder((root_ / "user").string());
  }
  void TearDown() override {
    setUserDataFolder("");
    setProgramFolder(fs::temp_directory_path().string());
    fs::remove_all(root_);
  }
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  fs::path root_;
};

TEST_F(ProgramFolder, WritableFolderIsUsedForReadsAndWrites) {
  setProgramFolder((root_ / "program").string(), true);
  EXPECT_EQ(programFolder(), (root_ / "program").string() + "/");
  touch(root_ / "user");  // a per-user copy must not shadow the program folder's
  EXPECT_EQ(readPath("default.int"), programFolder() + "default.int");
  EXPECT_EQ(writePath("default.int"), programFolder() + "default.int");
}

TEST_F(ProgramFolder, ReadOnlyFolderWritesToUserFolderAndReadsItFirst) {
  setProgramFolder((root_ / "program").string(), false);
  EXPECT_EQ(readPath("interface-m.trn"), programFolder() + "interface-m.trn");  // no per-user copy yet
  const std::string target = writePath("interface-m.trn");
  EXPECT_EQ(target, (root_ / "user" / "interface-m.trn").string());
  EXPECT_TRUE(fs::is_directory(root_ / "user"));
  touch(target);
  EXPECT_EQ(readPath("interface-m.trn"), target);
}

// An installed program: /usr/bin/ beside /usr/share/vantrel/. The installed help pages are read
// from the data folder, what the program writes goes to the user's folder (even for a user who
// could write to the program folder), and a copy beside the program or the user's own wins.
TEST_F(ProgramFolder, InstalledProgramReadsItsDataFolderAndWritesTheUsersOwn) {
  fs::create_directories(root_ / "usr" / "bin");
  fs::create_directories(root_ / "usr" / "share" / "vantrel" / "HelpHTML");
  setProgramFolder((root_ / "usr" / "bin").string());
  const std::string installed = (root_ / "usr" / "share" / "vantrel").string() + "/";
  EXPECT_EQ(installedDataFolder(), installed);
  EXPECT_FALSE(programFolderWritable());

  struct Case {
    const char* name;
    fs::path copy;  // where a copy lies, empty for none
    std::string read;
  };
  const Case cases[] = {
      {"HelpHTML/intro.htm", root_ / "usr/share/vantrel/HelpHTML/intro.htm", installed + "HelpHTML/intro.htm"},
      {"interface-m.trn", root_ / "usr/share/vantrel/interface-m.trn", installed + "interface-m.trn"},
      {"comports.txt", root_ / "usr/bin/comports.txt", programFolder() + "comports.txt"},
      {"default.int", root_ / "user/default.int", (root_ / "user/default.int").string()},
      {"dps.txt", {}, programFolder() + "dps.txt"},
  };
  fs::create_directories(root_ / "user");
  for (const Case& c : cases)
    if (!c.copy.empty()) touch(c.copy);
  touch(root_ / "usr/share/vantrel/default.int");  // the user's copy wins over an installed one
  for (const Case& c : cases) EXPECT_EQ(readPath(c.name), c.read) << c.name;
  EXPECT_EQ(writePath("default.int"), (root_ / "user" / "default.int").string());

  // A build folder has no installed data folder beside it and stays writable.
  setProgramFolder((root_ / "program").string());
  EXPECT_TRUE(programFolderWritable());
}

TEST_F(ProgramFolder, UserFolderFollowsXdgDataHome) {
  setUserDataFolder("");
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
  EXPECT_EQ(userDataFolder(), "/tmp/xdg-here/vantrel/");
  ::unsetenv("XDG_DATA_HOME");
  if (const char* home = std::getenv("HOME"); home && *home) {
    EXPECT_EQ(userDataFolder(), std::string(home) + "/.local/share/vantrel/");
  }
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace vantrel
