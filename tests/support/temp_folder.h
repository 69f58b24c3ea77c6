/*
 * Builds a per-test folder name from the prefix, the process id and gtest's current suite and test
 * names. It empties any folder already at that path before recreating it, and in the destructor
 * removes it without throwing.
 */
#pragma once
// A folder of its own for one test, removed when the test ends, with byte-exact file helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vantrel::testing_support {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + std::to_string(::getpid());
    // Outside a running test, current_test_info is null and the name is only the prefix and the
    // pid.
    if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
    // Parameterized gtest names contain '/', which would otherwise turn the name into nested
    // folders.
    for (char& c : name)
      if (c == '/') c = '_';
    folder_ = std::filesystem::temp_directory_path() / name;
    // This clears anything left at the same path by an earlier run, so each test starts with an
    // empty folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~TempFolder() {
    // The error_code overload reports failure through ec instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return folder_; }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

inline std::string readBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& fileName, const std::string& bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  // The explicit size writes embedded zero bytes, which a C-string write would stop at.
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vantrel::testing_support
