// The data folder state behind "Select Data Folder": name rules, OK and Cancel, and the folder
// remembered in "savepath.txt".
#include "datalogger/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/program_folder.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchProgramFolder;

TEST(DataBlockName, RefusesEmptyNamesAndFileNameCharacters) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"Run1", true},  {"Run 1", true},  {"PRT-25.5 batch#3", true}, {"", false},    {"a\"b", false},
      {"a*b", false},  {"a/b", false},   {"C:Run", false},           {"a<b", false}, {"a>b", false},
      {"why?", false}, {"a\\b", false},  {"a|b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidDataBlockName(c.name), c.valid) << '"' << c.name << '"';
}

class DataFolderTest : public ::testing::Test {
 protected:
  std::string folder() const { return programFolder(); }
  std::string makeFolder(const std::string& name) {
    const fs::path p = scratch_.path() / name;
    fs::create_directories(p);
    // Returned with a trailing '/', the form in which DataFolder reports a folder.
    return p.string() + "/";
  }
  void writeSavePath(const std::string& bytes) {
    // Binary mode, so each case's "\r\n" or "\n" reaches the file unchanged.
    std::ofstream(folder() + "savepath.txt", std::ios::binary) << bytes;
  }
  std::string savePathBytes(const std::string& where) const {
    std::ifstream in(where + "savepath.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScratchProgramFolder scratch_{"vantrel-datafolder"};
};

// Only the first line of savepath.txt counts, ending in CR LF, LF or nothing, and a missing '/' is
// added. An absent, empty or vanished folder falls back to the program folder. A fresh state is
// never accepted and always starts with the comparison file wanted.
TEST_F(DataFolderTest, StartsInTheRememberedFolderOnlyWhileItExists) {
  const std::string data = makeFolder("Data");
  const std::string withoutSlash = data.substr(0, data.size() - 1);
  const struct {
    const char* what;
    std::optional<std::string> file;  // nullopt: no "savepath.txt"
    std::string expected;
  } cases[] = {
      {"no file", std::nullopt, folder()},
      {"folder with separator", data + "\r\n", data},
      {"folder without separator", withoutSlash + "\r\n", data},
      {"line feed only", data + "\n", data},
      {"no end of line", withoutSlash, data},
      {"only the first line counts", data + "\r\n/elsewhere/\r\n", data},
      {"folder gone", folder() + "Gone/\r\n", folder()},
      {"empty file", std::string(), folder()},
  };
  for (const auto& c : cases) {
    // Removed before every case so one case's file never carries over to the next.
    fs::remove(folder() + "savepath.txt");
    if (c.file) writeSavePath(*c.file);
    const DataFolder state;
    EXPECT_EQ(state.currentFolder(), c.expected) << c.what;
    EXPECT_FALSE(state.accepted()) << c.what;
    EXPECT_TRUE(state.comparisonFileWanted()) << c.what;
  }
}

// The store file base is folder plus name with no extension; the comparison file is that base plus
// ".mpf", or empty when unticked.
TEST_F(DataFolderTest, OkSetsTheStoreFileBaseAndTheComparisonFileWhenTicked) {
  const std::string data = makeFolder("Data");
  for (const bool tick : {true, false}) {
    DataFolder state;
    state.prepareToShow();
    state.chooseFolder(data);
    state.setDataBlockName("Run1");
    state.setComparisonFileWanted(tick);
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state.accepted());
    EXPECT_EQ(state.storeFileBase(), data + "Run1");
    EXPECT_EQ(state.comparisonFileName(), tick ? data + "Run1.mpf" : "");
    EXPECT_EQ(state.lastAcceptedFolder(), data);
    EXPECT_EQ(state.lastAcceptedName(), "Run1");
  }
}

// No folder was chosen, so the earlier OK took the program folder. A refused OK returns false, is
// not accepted, and keeps the base and name from the last successful OK.
TEST_F(DataFolderTest, OkWithAnInvalidNameKeepsTheLastChoiceAndIsNotAccepted) {
  DataFolder state;
  state.setDataBlockName("Run1");
  ASSERT_TRUE(state.ok());
  state.prepareToShow();
  for (const char* bad : {"", "C:Run2", "a/b"}) {
    state.setDataBlockName(bad);
    EXPECT_FALSE(state.ok()) << bad;
    EXPECT_FALSE(state.accepted()) << bad;
    EXPECT_EQ(state.storeFileBase(), folder() + "Run1") << bad;
    EXPECT_EQ(state.lastAcceptedName(), "Run1") << bad;
  }
}

TEST_F(DataFolderTest, CancelBringsBackTheFolderAndNameOfTheLastOkAndSavesThatFolder) {
  const std::string first = makeFolder("First");
  const std::string second = makeFolder("Second");
  DataFolder state;
  state.prepareToShow();
  state.chooseFolder(first);
  state.setDataBlockName("Run1");
  ASSERT_TRUE(state.ok());
  ASSERT_TRUE(state.saveFolder());

  state.prepareToShow();
  state.chooseFolder(second);
  state.setDataBlockName("Run2");
  // Cancel throws away the second folder and name, so the saveFolder that follows writes the first
  // folder again.
  state.cancel();
  ASSERT_TRUE(state.saveFolder());

  EXPECT_FALSE(state.accepted());
  EXPECT_EQ(state.currentFolder(), first);
  EXPECT_EQ(state.dataBlockName(), "Run1");
  // savepath.txt holds the folder followed by CR LF.
  EXPECT_EQ(savePathBytes(folder()), first + "\r\n");
  EXPECT_EQ(DataFolder().currentFolder(), first);  // the next run starts there
}

TEST_F(DataFolderTest, ARemovedFolderBringsTheNextRunBackToTheProgramFolderSilently) {
  const std::string data = makeFolder("Data");
  DataFolder state;
  state.chooseFolder(data);
  ASSERT_TRUE(state.saveFolder());
  // Once the folder is deleted, the next DataFolder falls back without any error.
  fs::remove_all(data);
  EXPECT_EQ(DataFolder().currentFolder(), folder());
}

TEST_F(DataFolderTest, AReadOnlyProgramFolderKeepsTheFolderInTheUserDataFolder) {
  const std::string user = makeFolder("user");
  const std::string data = makeFolder("Data");
  // With the program folder set up this way and a user data folder given, savepath.txt is written
  // to the user folder only, and a new DataFolder reads it back from there.
  setProgramFolder(folder(), false);
  setUserDataFolder(user);
  DataFolder state;
  state.chooseFolder(data);
  ASSERT_TRUE(state.saveFolder());
  EXPECT_EQ(savePathBytes(user), data + "\r\n");
  EXPECT_FALSE(fs::exists(folder() + "savepath.txt"));
  EXPECT_EQ(DataFolder().currentFolder(), data);
  // Cleared so later tests look for savepath.txt in the program folder again.
  setUserDataFolder("");
}

}  // namespace
}  // namespace vantrel
