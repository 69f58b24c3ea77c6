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
