#pragma once
// A bath with its set-point row, a reference thermometer and one unit under test, logging every
// 15 seconds, for tests of the logging cycle and the calibration test.
#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/text_tables.h"
#include "datalogger_fakes.h"
#include "devices/framework/date_time.h"
#include "support/scratch_program_folder.h"

namespace vantrel::testing_support {

struct Calibration {
  static constexpr int kBathPv = 1, kBathSetpoint = 2, kReference = 3, kUnit = 4;
  static constexpr std::int64_t kScanMs = 15'000;

  Calibration() {
    appState() = AppState{};
    userFormats() = UserFormats{};
    FillDefaults();
    bath = &rig.add(1, "THart7012Window", "COM4").row("Proc Var", "100.0").row("Setpoint", "100.0");
    meter = &rig.add(2, "TRT37Window", "COM3").row("REF", "100.0").row("UUT", "100.1");
    rig.refresh();
    EXPECT_TRUE(rig.logger->chooseReferenceRow(kReference));
    EXPECT_TRUE(rig.logger->chooseSetpointRow(kBathSetpoint));
    settings = rig.logger->settings();
    settings.loggingInterval = 1;  // 15 seconds
    settings.stabilityCount = 3;
    settings.readingsAfterStability = 2;
    settings.numberOfTestPoints = 3;
    settings.setpoints[0] = "100";
    settings.setpoints[1] = "200";
    settings.setpoints[2] = "300";
    apply();
  }

  void apply() { rig.logger->setSettings(settings); }
  bool start() { return rig.logger->start(); }
  // One regular scan with the reference (and the unit) reading `reference`.
  void scan(const std::string& reference, const std::string& unit = "") {
    meter->at(0).value = reference;
    meter->at(1).value = unit.empty() ? reference : unit;
    rig.runFor(kScanMs);
  }
  const ChannelRecord& first() const { return rig.logger->records().at(0); }
  std::int32_t status() const { return first().readingStatus[0]; }
  std::string storePath() const { return "/data/block.txt"; }

  DataloggerRig rig;
  FakeSource* bath = nullptr;
  FakeSource* meter = nullptr;
  TestSettings settings;
};

// A fixture with its own program folder and one such set-up.
class CalibrationTest : public ::testing::Test, public Calibration {
 protected:
  ScratchProgramFolder folder{"vantrel-logger"};
};

}  // namespace vantrel::testing_support
