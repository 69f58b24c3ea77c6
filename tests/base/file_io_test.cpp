#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "base/file_io.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

// An interface file kept in a shared folder and linked into the program folder, directly, through
// a second link, or by an absolute link: a save writes the shared file and the links stay links.
TEST(FileWrite, SavingThroughALinkReplacesItsTargetAndKeepsTheLink) {
  struct Case {
    const char* name;
    const char* linkTarget;  // relative to "program/", or absolute when starting with '/'
    bool chained;            // "program/default.int" -> "program/middle.int" -> target
  };
  const Case cases[] = {
      {"relative", "../shared/lab.int", false},
      {"absolute", "/shared/lab.int", false},
      {"chained", "../shared/lab.int", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir("vantrel-file-io");
    fs::create_directories(dir.path() / "program");
    fs::create_directories(dir.path() / "shared");
    const fs::path target = dir.path() / "shared" / "lab.int";
    writeBytes(target.string(), "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write);
    const fs::path linkTarget = c.linkTarget[0] == '/' ? dir.path() / (c.linkTarget + 1) : fs::path(c.linkTarget);
    const fs::path link = dir.path() / "program" / "default.int";
    if (c.chained) {
      fs::create_symlink(linkTarget, dir.path() / "program" / "middle.int");
      fs::create_symlink("middle.int", link);
    } else {
      fs::create_symlink(linkTarget, link);
    }

    std::string error;
    ASSERT_TRUE(writeFileAtomically(link.string(), "new bytes", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), c.chained ? fs::path("middle.int") : linkTarget);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(readBytes(target.string()), "new bytes");
    // The shared file is still writable by the group that shares it.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::group_write, fs::perms::group_write);
    EXPECT_FALSE(fs::exists(temporaryPathFor(target.string())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporaryPathFor(link.string()))));
  }
}

TEST(FileWrite, ALinkToNoFileYetCreatesItsTarget) {
  TempFolder dir("vantrel-file-io");
  fs::create_symlink("later.int", dir.path() / "default.int");
  ASSERT_TRUE(writeFileAtomically(dir.file("default.int"), "first"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "default.int"));
  EXPECT_EQ(readBytes(dir.file("later.int")), "first");
}

// A pipe, a device node or a folder named by the save (directly or through a link) is left in
// place with a message that says why; nothing is left behind. The device node is made in the
// test's folder (which needs root), so that a fault never touches the machine's own devices.
TEST(FileWrite, WhatIsNotAFileIsNeverReplaced) {
  TempFolder dir("vantrel-file-io");
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const bool haveDevice = ::mknod(dir.file("device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
  fs::create_directories(dir.path() / "folder");
  fs::create_symlink("pipe", dir.path() / "to-pipe");
  fs::create_symlink(dir.path() / "device", dir.path() / "to-device");
  struct Case {
    const char* name;  // what the save names
    const char* kept;  // what must stay as it was
    fs::file_type type;
    const char* said;
  };
  const Case cases[] = {
      {"pipe", "pipe", fs::file_type::fifo, "pipe is a pipe, not a file"},
      {"to-pipe", "pipe", fs::file_type::fifo, "pipe is a pipe, not a file"},
      {"device", "device", fs::file_type::character, "device is a device, not a file"},
      {"to-device", "device", fs::file_type::character, "device is a device, not a file"},
      {"folder", "folder", fs::file_type::directory, "folder is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.type == fs::file_type::character && !haveDevice) continue;
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir.file(c.name), "bytes", &error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(fs::symlink_status(dir.path() / c.kept).type(), c.type);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporaryPathFor(dir.file(c.kept)))));
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "to-pipe"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "to-device"));
}

// Outputs that belong together (a certificate's PDF and CSV): when one cannot be written, none
// is replaced and no temporary file is left behind.
TEST(FileWrite, FilesWrittenTogetherAreAllReplacedOrNone) {
  TempFolder dir("vantrel-file-io");
  const std::string pdf = (dir.path() / "cert.pdf").string(), csv = (dir.path() / "cert.csv").string();
  writeBytes(pdf, "old pdf");
  writeBytes(csv, "old csv");
  fs::create_directories(dir.path() / "folder.csv");
  for (const std::string& second : {(dir.path() / "no" / "such.csv").string(), (dir.path() / "folder.csv").string()}) {
    std::string error;
    EXPECT_FALSE(writeFilesAtomically({{pdf, "new pdf"}, {second, "new csv"}}, &error)) << second;
    EXPECT_NE(error.find(second.substr(0, second.rfind('/'))), std::string::npos) << error;
    EXPECT_EQ(readBytes(pdf), "old pdf");
  }
  EXPECT_FALSE(fs::exists(temporaryPathFor(pdf)));
  ASSERT_TRUE(writeFilesAtomically({{pdf, "new pdf"}, {csv, "new csv"}}));
  EXPECT_EQ(readBytes(pdf), "new pdf");
  EXPECT_EQ(readBytes(csv), "new csv");
}

TEST(FileIdentity, NamesLeadingToOneFileAreTheSameFile) {
  TempFolder dir("vantrel-file-io");
  fs::create_directories(dir.path() / "sub");
  const fs::path data = dir.path() / "run.ctd";
  writeBytes(data.string(), "records");
  fs::create_symlink(data, dir.path() / "link.pdf");
  fs::create_hard_link(data, dir.path() / "hard.ctd");
  const std::string d = dir.path().string();
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {d + "/run.ctd", d + "/run.ctd", true},
      {d + "/run.ctd", d + "/./run.ctd", true},
      {d + "/run.ctd", d + "/sub/../run.ctd", true},
      {d + "/run.ctd", d + "/link.pdf", true},
      {d + "/run.ctd", d + "/hard.ctd", true},
      {d + "/new.pdf", d + "/./new.pdf", true},   // neither exists yet
      {d + "/new.pdf", d + "/sub/../new.pdf", true},
      {d + "/new.pdf", d + "/new.csv", false},
      {d + "/run.ctd", d + "/new.pdf", false},
      {d + "/run.ctd", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameFileOnDisk(c.a, c.b), c.same) << c.a << " | " << c.b;
}

}  // namespace
}  // namespace vantrel
