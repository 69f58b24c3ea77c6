// A scripted calibration run on real files with every fault a reading can carry: an instrument that
// gives no reply (-1000), the bridges' conversion and number faults (-1001, -1002), an invalid
// reading (-5000), a reference whose correction fails (-5000) or whose conversion fails (-2000), and
// a silent reference that gets its point skipped. The store-file, the temperature-data files and the
// comparison file must come out byte for byte as the files kept beside this test, which were
// written by the program before readings travelled as numbers. With VANTREL_WRITE_GOLDEN_FILES set
// to a folder, the run writes its files there instead of comparing (to keep a new set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "datalogger/file_log_files.h"
#include "support/temp_folder.h"
#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::readBytes;

// A correction that stands in for a reference conversion: raw 999 fails the correction, raw 998
// fails the temperature conversion; everything else reads 0.25 higher.
double scriptedCorrection(double raw) {
  if (raw == 999.0) return -5000.0;
  if (raw == 998.0) return -2000.0;
  return raw + 0.25;
}

class EveryFaultFiles : public testing_support::CalibrationTest {
 protected:
  EveryFaultFiles() {
    // The records name the data folder: run in one relative folder so that the bytes do not
    // depend on where the temporary folder lands.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(data.path());
    rig.logger = std::make_unique<Datalogger>(rig.clock, rig.host, disk);
    rig.logger->setReferenceCorrection(scriptedCorrection);
    rig.refresh();
    EXPECT_TRUE(rig.logger->chooseReferenceRow(kReference));
    EXPECT_TRUE(rig.logger->chooseSetpointRow(kBathSetpoint));
    apply();
    rig.host.folder = DataFolderChoice{"run/", "faults", true};
    std::filesystem::create_directory("run");
  }
  ~EveryFaultFiles() override { std::filesystem::current_path(previous_); }

  // The store-file, temperature-data files and comparison file of the run, by name, with their
  // bytes. The run's event log is no file of that kind: it has tests of its own, and its times
  // carry the machine's offset from UTC.
  std::map<std::string, std::string> runFiles() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(data.path() / "run")) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with("-events.txt")) continue;
      out[name] = readBytes(entry.path().string());
    }
    return out;
  }

  testing_support::TempFolder data{"vantrel-every-fault"};
  FileLogFiles disk;
  std::filesystem::path previous_;
};

TEST_F(EveryFaultFiles, AScriptedRunWritesTheKeptBytes) {
  ASSERT_TRUE(start());
  // Point 1 (100): the unit answers with each of its faults while the reference settles.
  for (const char* unit : {"-1000", "-1001", "-1002", "-5000"}) scan("100.0", unit);
  for (int i = 0; i < 6 && rig.logger->TestPointIndex() == 0; ++i) scan("100.0", "100.1");
  ASSERT_EQ(rig.logger->TestPointIndex(), 1);
  // Point 2 (200): the reference's correction fails, then its conversion, then it falls silent;
  // the operator leaves the point before it was stable.
  bath->at(0).value = "200.0";
  bath->at(1).value = "200.0";
  scan("999", "200.2");
  scan("998", "200.2");
  scan("-1000", "200.2");
  rig.host.answers = {true};
  ASSERT_TRUE(rig.logger->requestForward());
  scan("-1000", "200.2");
  ASSERT_EQ(rig.logger->TestPointIndex(), 2);
  // Point 3 (300): clean readings to the end.
  bath->at(0).value = "300.0";
  bath->at(1).value = "300.0";
  for (int i = 0; i < 8 && rig.logger->state() == Datalogger::State::Running; ++i) scan("300.0", "299.9");
  rig.logger->stop();

  const std::map<std::string, std::string> files = runFiles();
  if (const char* keep = std::getenv("VANTREL_WRITE_GOLDEN_FILES")) {
    for (const auto& [name, bytes] : files) testing_support::writeBytes((std::filesystem::path(keep) / name).string(), bytes);
    GTEST_SKIP() << "files written to " << keep;
  }
  const std::filesystem::path kept = std::filesystem::path(VANTREL_DATALOGGER_TEST_DATA) / "every_fault_run";
  std::map<std::string, std::string> expected;
  for (const auto& entry : std::filesystem::directory_iterator(kept))
    expected[entry.path().filename().string()] = readBytes(entry.path().string());
  ASSERT_EQ(files.size(), expected.size());
  for (const auto& [name, bytes] : expected) {
    ASSERT_TRUE(files.count(name)) << name << " was not written";
    EXPECT_TRUE(files.at(name) == bytes) << name << " differs from the kept file";
  }
}

}  // namespace
}  // namespace vantrel
