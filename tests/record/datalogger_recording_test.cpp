// The program's datalogger and the record (the callbacks the program's wiring gives the datalogger
// window): at Start an overdue reference standard is refused with a warning naming it, and a
// completed test is recorded in the background, on SQLite or PostgreSQL as "record.txt" names it.
#include <gtest/gtest.h>

#include <fstream>

#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "record/calibration_store.h"
#include "record/pending_records.h"
#include "record/qt/datalogger_recording.h"
#include "record/reference_standards.h"
#include "support/scratch_program_folder.h"
#include "record_engine.h"
#include "hand_made_ctd.h"

namespace vantrel {
namespace {

TEST(DataloggerRecording, RefusesAnOverdueStandardAndRecordsTheFinishedTest) {
  testing_support::ScratchProgramFolder program("record-window");
  testing_support::ScratchRecord scratch;
  setUserDataFolder(scratch.folder().path().string() + "/");
  std::ofstream(program.path() / kRecordSettingFile) << scratch.location().displayName() << "\n";
  {
    auto record = scratch.open();
    ASSERT_TRUE(record);
    std::string problem;
    ASSERT_TRUE(AddStandardCertificate(*record, {"REF-5", "5615", "C-5", "", "2019-01-31", "2020-01-31", "", ""}, problem));
  }
  ScriptedMessageBoxes boxes;
  setMessageBoxes(&boxes);
  DataloggerWindowOptions options;
  addRecordCallbacks(options);

  const std::string refusal = options.refuseTestStart(nullptr, "REF-5");
  EXPECT_EQ(refusal,
            "The reference standard REF-5 was due for calibration on 2020-01-31 (its certificate C-5): "
            "the test does not start.");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, ScriptedMessageBoxes::Kind::Warning);
  EXPECT_EQ(boxes.shown[0].text.toStdString(), refusal);
  EXPECT_TRUE(options.refuseTestStart(nullptr, "NOT-IN-THE-RECORD").empty());

  const std::string file = scratch.folder().file("done.ctd");
  testing_support::writeHandFile(file, "D-1", "M", "OTHER", 46000.0, {{"20.000", "20.0", "20.01"}});
  options.testCompleted(nullptr, {file});
  std::size_t recorded = 0;
  EXPECT_TRUE(testing_support::serveEventsUntil(
      [&] {
        std::string problem;
        auto record = RecordConnection::open(scratch.location(), problem);
        std::vector<CalibrationLine> lines;
        if (record && ListCalibrations(*record, std::nullopt, lines, problem)) recorded = lines.size();
        return recorded == 1 && PendingRecords(PendingRecordsPath()).empty();
      },
      20000));
  EXPECT_EQ(recorded, 1u);
  setMessageBoxes(nullptr);
  setUserDataFolder("");
}

}  // namespace
}  // namespace vantrel
