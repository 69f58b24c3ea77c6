// What the datalogger tells the layers above about a test: at Start the reference standard's serial
// the records will carry (a refusal stops the start and writes nothing), and at the end every
// temperature-data file of the test, each once.
#include <gtest/gtest.h>

#include "test_rig.h"

namespace vantrel {
namespace {

class TestStartAndEndHooks : public testing_support::CalibrationTest {};

TEST_F(TestStartAndEndHooks, ARefusalAtStartStopsTheTestBeforeAnythingIsWritten) {
  rig.logger->setReferenceDetails(ReferenceDetails{"REF-9"});
  rig.host.startRefusal = "The reference standard REF-9 was due for calibration on 2026-01-31";
  EXPECT_FALSE(start());
  EXPECT_EQ(rig.host.startSerials, std::vector<std::string>{"REF-9"});
  EXPECT_EQ(rig.logger->state(), Datalogger::State::Off);
  EXPECT_EQ(rig.host.folderDialogs, 0) << "no data block is asked for a test that does not start";
}

TEST_F(TestStartAndEndHooks, ACompletedTestHandsOverEachFileOnce) {
  rig.logger->setReferenceDetails(ReferenceDetails{"REF-9"});
  ASSERT_TRUE(start());
  for (const char* reading : {"100", "200", "300"})
    for (int i = 0; i < 8 && rig.logger->state() == Datalogger::State::Running &&
                    rig.logger->CurrentSetpoint() == std::stod(reading);
         ++i)
      scan(reading);
  ASSERT_EQ(rig.logger->state(), Datalogger::State::Complete);
  ASSERT_EQ(rig.host.completedTests.size(), 1u);
  const std::vector<std::string>& files = rig.host.completedTests[0];
  // One file per channel of the table (bath process value and set-point, reference, unit), each
  // of the data block "/data/block", whatever number of points were written to it.
  ASSERT_EQ(files.size(), 4u);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].rfind("/data/block-" + std::to_string(i + 1) + "-", 0), 0u) << files[i];
    EXPECT_EQ(files[i].substr(files[i].size() - 4), ".ctd");
  }
}

}  // namespace
}  // namespace vantrel
