#pragma once
// A program folder of its own for one test, and a temporary folder of its own for the process's
// named markers (local sockets), so that tests running side by side never see each other's files,
// program or builder. Everything is removed and TMPDIR restored when it goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/program_folder.h"

namespace vantrel::testing_support {

class ScratchProgramFolder {
 public:
  explicit ScratchProgramFolder(const std::string& prefix) {
    const std::string pid = std::to_string(::getpid());
    folder_ = std::filesystem::temp_directory_path() /
              (prefix + "-" + pid + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setProgramFolder(folder_.string(), true);
    markers_ = "/tmp/" + prefix + "-markers-" + pid;
    std::filesystem::create_directories(markers_);
    if (const char* old = std::getenv("TMPDIR")) savedTmp_ = old;
    ::setenv("TMPDIR", markers_.c_str(), 1);
  }
  ~ScratchProgramFolder() {
    std::filesystem::remove_all(folder_);
    if (savedTmp_) ::setenv("TMPDIR", savedTmp_->c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::filesystem::remove_all(markers_);
  }
  ScratchProgramFolder(const ScratchProgramFolder&) = delete;
  ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string markers_;
  std::optional<std::string> savedTmp_;
};

}  // namespace vantrel::testing_support
