/*
 * Turns a loaded set-up into datalogger state: ApplyTestSetup clears the row choices, chooses the
 * saved set-point and reference rows again, then installs the settings that TestSettingsFromSetup
 * builds by laying the file's parameters over the current ones.
 */
#include "datalogger/test_setup_apply.h"

namespace vantrel {

TestSettings TestSettingsFromSetup(const TestSetup& setup, TestSettings settings) {
  settings.numberOfTestPoints = setup.numberOfTestPoints;
  settings.stabilityCount = setup.stabilityCount;
  settings.readingsAfterStability = setup.readingsPerPoint;
  settings.loggingInterval = setup.loggingInterval;
  // Copies only as many set-points as both arrays hold; any further entries of `settings` keep
  // their values.
  for (std::size_t i = 0; i < settings.setpoints.size() && i < setup.setpoints.size(); ++i)
    settings.setpoints[i] = setup.setpoints[i];
  settings.spreadTolerance = setup.spreadTolerance;
  settings.offsetLimit = setup.offsetLimit;
  settings.parkingTemperature = setup.parkingTemperature;
  settings.parkWhenFinished = setup.parkWhenFinished;
  settings.setTemperatureManually = setup.setTemperatureManually;
  return settings;
}

void ApplyTestSetup(Datalogger& datalogger, const TestSetup& setup) {
  datalogger.clearChoices();
  // A saved row of 0 means none, so after clearChoices that choice stays empty.
  if (setup.setpointRow > 0) datalogger.chooseSetpointRow(setup.setpointRow);
  if (setup.referenceRow > 0) datalogger.chooseReferenceRow(setup.referenceRow);
  // Ticking "Set Temperature Manually" clears the set-point row again.
  datalogger.setSettings(TestSettingsFromSetup(setup, datalogger.settings()));
}

}  // namespace vantrel
