// "servicemode.txt": only a first line "TRUE" switches the mode on, and a file that is no regular
// file is refused at once with a reason instead of being waited on or read without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "link/service_mode_setting.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

class ServiceModeSetting : public ::testing::Test {
 protected:
  std::string path() const { return (folder.path() / kServiceModeFile).string(); }
  void write(const std::string& bytes) const { std::ofstream(path(), std::ios::binary) << bytes; }

  testing_support::ScratchProgramFolder folder{"vantrel-servicemode"};
};

TEST_F(ServiceModeSetting, OnlyAFirstLineTrueSwitchesItOn) {
  const struct {
    const char* bytes;
    bool on;
  } cases[] = {
      {"TRUE\r\n", true}, {"TRUE", true},        {"TRUE\nFALSE\n", true}, {"true\r\n", false},
      {"TRUE \r\n", false}, {"FALSE\r\n", false}, {"", false},             {"\r\nTRUE\r\n", false},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    std::string error;
    EXPECT_EQ(CalibrationServiceModeSetting(&error), c.on) << '"' << c.bytes << '"';
    EXPECT_EQ(error, "") << c.bytes;
  }
  // A long file: its first line decides, the rest is never read.
  write("TRUE\r\n" + std::string(1 << 20, 'x'));
  EXPECT_TRUE(CalibrationServiceModeSetting());
}

TEST_F(ServiceModeSetting, NoFileIsOffWithoutAWord) {
  std::string error;
  EXPECT_FALSE(CalibrationServiceModeSetting(&error));
  EXPECT_EQ(error, "");
}

TEST_F(ServiceModeSetting, APipeOrADeviceIsRefusedWithoutWaitingOnIt) {
  // A pipe nobody writes to would block an ordinary open; a link to /dev/zero would never end.
  ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(CalibrationServiceModeSetting(&error));
  EXPECT_EQ(error, path() + " is not a regular file");
  ::unlink(path().c_str());
  ASSERT_EQ(::symlink("/dev/zero", path().c_str()), 0);
  EXPECT_FALSE(CalibrationServiceModeSetting(&error));
  EXPECT_EQ(error, path() + " is not a regular file");
  ::unlink(path().c_str());
  ASSERT_EQ(::mkdir(path().c_str(), 0700), 0);
  EXPECT_FALSE(CalibrationServiceModeSetting(&error));
  EXPECT_EQ(error, path() + " is a folder");
}

}  // namespace
}  // namespace vantrel
