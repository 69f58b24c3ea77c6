// Every file reader takes regular files of a size its kind can have, and nothing else: a pipe
// nobody writes to, a device without end, a folder, a file that fails when read, a runaway file.
// Each is refused at once with a reason (nothing blocks, nothing throws), and the interface
// reader's one-line message names the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "base/file_io.h"
#include "base/text_tables.h"
#include "datalogger/channel_record_io.h"
#include "datalogger/reference_coeffs_file.h"
#include "datalogger/test_setup_file.h"
#include "interface/cli_commands.h"
#include "interface/interface_record.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

using testing_support::TempFolder;

// A reader of one kind of file: true when it refused the file.
struct Reader {
  const char* kind;
  std::function<bool(const std::string& path)> refuses;
};

std::vector<Reader> readers() {
  return {
      {"interface file",
       [](const std::string& path) {
         std::ostringstream out, err;
         const bool refused = cliInterface(path, out, err) != 0;
         // One line, naming the file.
         const std::string message = err.str();
         EXPECT_NE(message.find(path), std::string::npos) << message;
         EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
         return refused && out.str().empty();
       }},
      {"test set-up", [](const std::string& path) { return !LoadTestSetup(path).loaded; }},
      {"coefficient file",
       [](const std::string& path) {
         const ReferenceCoeffsLoad load = LoadReferenceCoeffs(path);
         return load.damaged && !load.created;
       }},
      {"text table", [](const std::string& path) { return ReadTableFile(path).status == FileReadStatus::Damaged; }},
      {"translation file",
       [](const std::string& path) { return ReadTranslationFile(path).status == FileReadStatus::Damaged; }},
      {"temperature data",
       [](const std::string& path) {
         const CtdFile ctd = CtdFile::open(path);
         EXPECT_NE(ctd.problem().find(path), std::string::npos) << ctd.problem();
         return !ctd.readable() && ctd.recordCount() == 0;
       }},
  };
}

class ReaderRefusal : public ::testing::Test {
 protected:
  TempFolder folder_{"vantrel-refusal"};
};

TEST_F(ReaderRefusal, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const std::string pipe = folder_.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
  } places[] = {
      {"a pipe nobody writes to", pipe},   // opening it for reading would wait for a writer
      {"a device without end", "/dev/zero"},
      {"a folder", folder_.path().string()},
      {"a file every read of which fails", "/proc/self/mem"},  // regular, but reading fails
  };
  for (const Reader& reader : readers())
    for (const auto& place : places) EXPECT_TRUE(reader.refuses(place.path)) << reader.kind << ": " << place.what;
}

TEST_F(ReaderRefusal, SharedReaderSaysWhyInOneLine) {
  const std::string pipe = folder_.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string big = folder_.file("big");
  testing_support::writeBytes(big, "");
  std::filesystem::resize_file(big, 2000);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {pipe, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {folder_.path().string(), "is a folder"},
      {"/proc/self/mem", "cannot read"},
      {folder_.file("missing"), "cannot open"},
      {big, "is too large: 2000 bytes, at most 1999"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(readWholeFile(c.path, 1999, &error)) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    if (c.path != big) {
      EXPECT_FALSE(ReadFileStart(c.path, 1999)) << c.path;
    }
  }
  // The start of a large file is read, and its whole size told.
  std::size_t size = 0;
  const auto start = ReadFileStart(big, 10, &size);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->size(), 10u);
  EXPECT_EQ(size, 2000u);
  EXPECT_EQ(readWholeFile(big, 2000)->size(), 2000u);
}

// A runaway file (here sparse: 2 GiB that take no disk) is refused by every reader that reads
// a whole file; the test set-up reads its first record only, which is all a set-up file holds.
TEST_F(ReaderRefusal, FilesLargerThanTheirKindAreRefused) {
  const std::string big = folder_.file("runaway");
  // A sound first record, so that only the size is wrong.
  testing_support::writeBytes(big, encodeChannelRecord(testing_support::sampleRecord()));
  std::filesystem::resize_file(big, std::uintmax_t{2} << 30);
  for (const Reader& reader : readers()) {
    if (std::string(reader.kind) == "test set-up") continue;
    EXPECT_TRUE(reader.refuses(big)) << reader.kind;
  }
  EXPECT_NE(CtdFile::open(big).problem().find("too large"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
