// A calibration run cut short, on real files: Stop in the middle of a test point, and a reference
// that goes silent while the test runs. Every completed test point must be on disk, whole and
// readable, and nothing must be recorded for the points that never completed.
#include <gtest/gtest.h>

#include <filesystem>

#include "datalogger/channel_record_io.h"
#include "datalogger/file_log_files.h"
#include "support/temp_folder.h"
#include "test_rig.h"

namespace vantrel {
namespace {

using testing_support::readBytes;

class InterruptedRun : public testing_support::CalibrationTest {
 protected:
  InterruptedRun() {
    // The same set-up, writing to disk instead of memory.
    rig.logger = std::make_unique<Datalogger>(rig.clock, rig.host, disk);
    rig.refresh();
    EXPECT_TRUE(rig.logger->chooseReferenceRow(kReference));
    EXPECT_TRUE(rig.logger->chooseSetpointRow(kBathSetpoint));
    apply();
    rig.host.folder = DataFolderChoice{data.path().string() + "/", "block", true};
  }

  // Every temperature-data file of the block, decoded record by record.
  std::map<std::string, std::vector<ChannelRecord>> records() const {
    std::map<std::string, std::vector<ChannelRecord>> out;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      if (entry.path().extension() != ".ctd") continue;
      const std::string bytes = readBytes(entry.path().string());
      EXPECT_EQ(bytes.size() % kChannelRecordSize, 0u) << entry.path();
      auto& list = out[entry.path().filename().string()];
      for (std::size_t at = 0; at + kChannelRecordSize <= bytes.size(); at += kChannelRecordSize)
        list.push_back(decodeChannelRecord(std::string_view(bytes).substr(at, kChannelRecordSize)));
    }
    return out;
  }
  // Scans until the current test point is complete (at most `limit` scans).
  void completePoint(const std::string& reading, int limit = 8) {
    const int point = rig.logger->TestPointIndex();
    for (int i = 0; i < limit && rig.logger->TestPointIndex() == point; ++i) scan(reading);
    ASSERT_NE(rig.logger->TestPointIndex(), point) << "the point did not complete";
  }

  testing_support::TempFolder data{"vantrel-interrupted"};
  FileLogFiles disk;
};

TEST_F(InterruptedRun, StopInTheMiddleOfAPointKeepsEveryCompletedPoint) {
  ASSERT_TRUE(start());
  completePoint("100");
  // Point 2 is on its way (the bath is still heating) when the operator stops.
  scan("150");
  scan("180");
  rig.logger->stop();

  const auto files = records();
  ASSERT_EQ(files.size(), 4u);  // one per channel
  for (const auto& [name, list] : files) {
    ASSERT_EQ(list.size(), 1u) << name;
    EXPECT_EQ(list[0].setpoints[0], "100.000000") << name;
    EXPECT_EQ(list[0].readingStatus[0], kStatusPostStability) << name;
  }
  const ChannelRecord& reference = files.at("block-3-3 RT-37  REF COM3-.ctd")[0];
  EXPECT_EQ(reference.referenceMeans[0], "100.000000");
  EXPECT_EQ(reference.meanCount, "2");
  // The store-file has every scan, the interrupted point's included, and one heading.
  const std::string text = readBytes(data.file("block.txt"));
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_GE(lines, 1u + 6u);
  EXPECT_EQ(text.find("Time Logged", 1), std::string::npos);
  // The comparison file holds the one completed point.
  const std::string comparison = readBytes(data.file("block.mpf"));
  EXPECT_EQ(std::count(comparison.begin(), comparison.end(), '\n'), 3);
}

TEST_F(InterruptedRun, ASilentReferenceRecordsNothingFalseAndKeepsWhatWasDone) {
  ASSERT_TRUE(start());
  completePoint("100");
  // The thermometer stops answering: its window shows the invalid reading.
  for (int i = 0; i < 12; ++i) scan(kInvalidReading);
  EXPECT_EQ(rig.logger->TestPointIndex(), 1);  // never stable on a silent reference
  EXPECT_NE(status(), kStatusPostStability);
  rig.logger->stop();

  const auto files = records();
  ASSERT_EQ(files.size(), 4u);
  for (const auto& [name, list] : files) EXPECT_EQ(list.size(), 1u) << name;
  // What the silent scans looked like is in the store-file, as the windows showed it.
  EXPECT_NE(readBytes(data.file("block.txt")).find("-1000"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
