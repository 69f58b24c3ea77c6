/*
 * Copies what the Test Setup pages hold into the datalogger, and reads and writes the files behind
 * them: reference coefficients, decimal defaults and .tsu test set-ups. pushSettings, pushUnits
 * and pushReference each overwrite one part of the datalogger from its page. The reference file's
 * path and bytes are remembered after each load and each successful save, so that a later save can
 * tell whether another writer changed the file meanwhile. Applying a set-up puts the page's
 * settings into the datalogger, lets ApplyTestSetup change them, and shows the result back on the
 * parameters page.
 */
#include "datalogger/qt/datalogger_window.h"

// The "Test Setup" pages' side of the window: settings, units under test, reference standard and
// decimal defaults pushed to the datalogger, and the test set-up files.

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "base/file_io.h"
#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "datalogger/reference_coeffs_file.h"
#include "datalogger/test_setup_apply.h"
#include "datalogger/test_setup_file.h"
#include "datalogger/qt/default_decimals_page.h"
#include "datalogger/qt/latin1_text.h"
#include "datalogger/qt/reference_standard_page.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/qt/units_under_test_page.h"

namespace vantrel {

using datalogger_qt::bytes;
using datalogger_qt::captionText;
using datalogger_qt::latin1;
using datalogger_qt::messageText;

// ---------------------------------------------------------------------------------------------
// Settings from the pages.

void TDataloggerWindow::pushSettings() {
  datalogger_->setSettings(testParameters_->settings());
  showState();
}

void TDataloggerWindow::pushUnits() {
  // Rows run from 1 to dataRows inclusive; each unit overwrites the datalogger's entry for that
  // row.
  for (int row = 1; row <= unitsPage_->dataRows(); ++row) datalogger_->setUnitUnderTest(row, unitsPage_->unit(row));
  datalogger_->setTestComments(unitsPage_->testComments());
  datalogger_->setTestMemo(bytes(unitsPage_->testMemo()));
}

void TDataloggerWindow::pushReference() {
  // The standard is kept in referenceStandard_; the correction lambda reads that member at each
  // call, so it uses the standard last pushed, and currentSetup reads the same member.
  referenceStandard_ = referencePage_->standard();
  datalogger_->setReferenceCorrection(
      [this](double raw) { return ApplyReferenceCorrection(raw, referenceStandard_); },
      ReferenceCorrectionSetsCelsius(referenceStandard_) ? kIts90Units : "");
  datalogger_->setReferenceDetails(ReferenceDetails{referenceStandard_.serialNumber, referenceStandard_.recordCoeffTexts});
}

void TDataloggerWindow::rememberReferenceFile() {
  // The path and the exact bytes are kept for saveReferenceStandard's comparison.
  referenceFileRead_ = readPath(kReferenceCoeffsFileName);
  referenceBytesRead_ = readWholeFile(referenceFileRead_, kSettingFileLimit);
}

void TDataloggerWindow::loadReferenceStandard() {
  const ReferenceCoeffsLoad load = LoadReferenceCoeffs();
  // Remembered straight after loading, so a later save compares against the file as this load
  // found it.
  rememberReferenceFile();
  referencePage_->showStandard(load.standard);
  pushReference();
  for (const std::string& message : load.messages) messageBoxes().information(this, latin1(message));
}

void TDataloggerWindow::saveReferenceStandard() {
  // A file the page did not read (written since by the viewer, the command line or another copy)
  // is replaced only when the user says so; "No" shows the file's values on the page instead.
  const std::string target = ReferenceCoeffsPath();
  // When the target cannot be read, no question is asked and the save goes ahead.
  if (const auto now = readWholeFile(target, kSettingFileLimit)) {
    // The file counts as read by this page only when it is the same file on disk as the one read
    // and its bytes are identical.
    const bool read = sameFileOnDisk(target, referenceFileRead_) && referenceBytesRead_ == now;
    if (!read) {
      const ReferenceCoeffsLoad there = DecodeReferenceCoeffs(*now);
      const std::string question = "\"" + target + "\" has changed since this page read it. It now holds:\r\n" +
                                   DescribeReferenceStandard(there.standard) +
                                   "\r\n\r\nReplace it with the values on this page? (No shows the file's values "
                                   "on the page.)";
      // A No reloads the file onto the page and into the datalogger, and nothing is saved.
      if (!messageBoxes().confirm(this, latin1(question))) {
        loadReferenceStandard();
        return;
      }
    }
  }
  const ReferenceCoeffsSave save = SaveReferenceCoeffs(referencePage_->standard());
  if (save.message) messageBoxes().information(this, latin1(*save.message));
  // After a failed save the page and the datalogger stay as they were; after a good one the
  // reloaded file is shown and pushed, so both reflect what the file now holds.
  if (!save.saved) return;
  rememberReferenceFile();
  referencePage_->showStandard(save.reloaded.standard);
  pushReference();
  for (const std::string& message : save.reloaded.messages) messageBoxes().information(this, latin1(message));
  messageBoxes().information(this, latin1("Saved to \"" + target + "\":\r\n" + DescribeReferenceStandard(save.reloaded.standard)));
}

void TDataloggerWindow::referenceFileWritten(const QString& localPath) {
  const std::string path = QFile::encodeName(localPath).toStdString();
  // A write to either the read path or the save path of the coefficients file reloads the
  // standard; a write to any other file is ignored.
  if (sameFileOnDisk(path, readPath(kReferenceCoeffsFileName)) || sameFileOnDisk(path, ReferenceCoeffsPath()))
    loadReferenceStandard();
}

void TDataloggerWindow::saveDecimalDefaults() {
  const DecimalDefaults wanted{bytes(decimalsPage_->valueFormat()), bytes(decimalsPage_->probeFormat()),
                               decimalsPage_->useForAll()};
  // Whether or not the save succeeded, cancelDecimalDefaults then reloads the defaults, so the
  // page shows what the datalogger loaded rather than what was picked.
  if (!datalogger_->saveDecimalDefaults(wanted)) messageBoxes().warning(this, messageText(MessageId::FileSaveProblem));
  else
    showStatus(latin1("Default decimal places saved to " + writePath(kDecimalDefaultsFileName) + ": Temperature " +
                      wanted.valueFormat + ", Probe Output " + wanted.probeFormat +
                      (wanted.useForAllChannels ? ", used for all channels" : "")));
  cancelDecimalDefaults();
}

void TDataloggerWindow::cancelDecimalDefaults() {
  // Reloads the defaults, shows them on the page, and rebuilds the channel table.
  datalogger_->loadDecimalDefaults();
  const DecimalDefaults& d = datalogger_->decimalDefaults();
  decimalsPage_->showSettings(latin1(d.valueFormat), latin1(d.probeFormat), d.useForAllChannels);
  RefreshChannelTable();
}

// ---------------------------------------------------------------------------------------------
// Test set-up files.

QString TDataloggerWindow::chooseSetupFile(bool save) {
  // The options hook replaces the file dialogs when set; an empty string means nothing was chosen,
  // and both callers then do nothing.
  if (options_.chooseSetupFile) return options_.chooseSetupFile(save);
  return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Save Test Setup"), QString(),
                                             QStringLiteral("Test Setup File (*.tsu)"))
              : QFileDialog::getOpenFileName(this, QStringLiteral("Load Test Setup"), QString(),
                                             QStringLiteral("Test SetupFile (*.tsu)"));
}

void TDataloggerWindow::loadTestSetup() {
  const QString path = chooseSetupFile(false);
  if (!path.isEmpty()) loadSetupFile(path);
}

void TDataloggerWindow::loadDefaultTestSetup() {
  // Loading takes the default set-up from readPath while saving writes it to writePath; a missing
  // file gets a message instead of a load.
  const std::string path = readPath(kDefaultTestSetupName);
  const QString local = QFile::decodeName(QByteArray::fromStdString(path));
  if (!QFileInfo::exists(local)) {
    messageBoxes().information(this, latin1(DefaultTestSetupMissingText(path)));
    return;
  }
  loadSetupFile(local);
}

void TDataloggerWindow::saveTestSetup() {
  const QString path = chooseSetupFile(true);
  if (!path.isEmpty()) saveSetupFile(path);
}

void TDataloggerWindow::saveDefaultTestSetup() {
  const std::string path = writePath(kDefaultTestSetupName);
  const QString local = QFile::decodeName(QByteArray::fromStdString(path));
  // Replacing an existing default set-up needs the user's yes; a new file is written without
  // asking.
  if (QFileInfo::exists(local) && !messageBoxes().confirm(this, latin1(DefaultTestSetupReplaceQuestion(path))))
    return;
  saveSetupFile(local);
}

void TDataloggerWindow::loadDefaultSetupAtOpen() {
  const std::string path = readPath(kDefaultTestSetupName);
  // A missing default set-up is passed over silently and the presets stay.
  if (!QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path)))) return;
  const TestSetupLoad load = LoadTestSetup(path);
  if (!load.loaded) {
    // No box while the window opens: the status line says why the presets are in force.
    showStatus(latin1(DefaultTestSetupUnreadableText(path)));
    return;
  }
  // The settings now; the row choices once the device windows have given their rows.
  const TestSetup setup = load.loaded->setup;
  datalogger_->setSettings(TestSettingsFromSetup(setup, datalogger_->settings()));
  // Only the use-for-all choice comes from the set-up; the page keeps its two formats.
  decimalsPage_->showSettings(decimalsPage_->valueFormat(), decimalsPage_->probeFormat(), setup.useDefaultSettingsForAll);
  showStatus(latin1(DefaultTestSetupLoadedText(path)));
  // With neither row set (both 0 or below) nothing is left to do after the settings.
  if (setup.setpointRow <= 0 && setup.referenceRow <= 0) return;
  // The set-up is copied into the lambda, since the load result is gone by the time the zero-delay
  // timer fires.
  QTimer::singleShot(0, this, [this, setup] {
    RefreshChannelTable();
    // Rows chosen meanwhile stay; so does a logging started meanwhile (the unattended start logs
    // only, and a running log never has its rows changed under it).
    if (datalogger_->state() != Datalogger::State::Off) return;
    // Either row already chosen blocks the whole apply, not just that row.
    if (datalogger_->SetpointRow() != 0 || datalogger_->ReferenceRow() != 0) return;
    ApplyTestSetup(*datalogger_, setup);
    testParameters_->showSettings(datalogger_->settings());
    showState();
  });
}

void TDataloggerWindow::loadSetupFile(const QString& path) {
  // The message is shown whether or not the file loaded; a failed load changes nothing else.
  const TestSetupLoad load = LoadTestSetup(QFile::encodeName(path).toStdString());
  if (load.loaded) applySetup(load.loaded->setup);
  messageBoxes().information(this, latin1(load.message));
}

bool TDataloggerWindow::saveSetupFile(const QString& path) {
  std::string error;
  const TestSetup setup = currentSetup();
  if (!SaveTestSetup(QFile::encodeName(path).toStdString(), setup, &error)) {
    // The save error is added on a new line only when SaveTestSetup gave one.
    messageBoxes().warning(this, messageText(MessageId::FileSaveProblem) + (error.empty() ? QString() : "\r\n" + latin1(error)));
    return false;
  }
  showStatus(latin1(TestSetupSavedText(QFile::encodeName(path).toStdString(), setup)));
  return true;
}

TestSetup TDataloggerWindow::currentSetup() const {
  const TestSettings settings = testParameters_->settings();
  TestSetup setup;
  setup.numberOfTestPoints = settings.numberOfTestPoints;
  setup.stabilityCount = settings.stabilityCount;
  setup.readingsPerPoint = settings.readingsAfterStability;
  setup.loggingInterval = settings.loggingInterval;
  // The rows come from the datalogger and the reference from referenceStandard_, the standard last
  // pushed, not from what the reference page shows now.
  setup.setpointRow = datalogger_->SetpointRow();
  setup.referenceRow = datalogger_->ReferenceRow();
  const ReferenceStandard& reference = referenceStandard_;
  switch (reference.option) {
    // Thermocouple types are stored one above their enum value, so enum value 0 gives 1 and 2
    // gives 3; the Its90 option gives 9 and every other option 0.
    case ReferenceOption::Thermocouple: setup.referenceConversion = int(reference.thermocoupleType) + 1; break;
    case ReferenceOption::Its90: setup.referenceConversion = 9; break;
    default: setup.referenceConversion = 0; break;
  }
  setup.referenceOutputUnits = int(reference.outputUnits);
  // Set-points are copied up to the shorter of the two lists; further entries in the set-up keep
  // their defaults.
  for (std::size_t i = 0; i < settings.setpoints.size() && i < setup.setpoints.size(); ++i)
    setup.setpoints[i] = settings.setpoints[i];
  setup.parkWhenFinished = settings.parkWhenFinished;
  setup.setTemperatureManually = settings.setTemperatureManually;
  setup.useDefaultSettingsForAll = decimalsPage_->useForAll();
  setup.spreadTolerance = settings.spreadTolerance;
  setup.offsetLimit = settings.offsetLimit;
  setup.parkingTemperature = settings.parkingTemperature;
  return setup;
}

void TDataloggerWindow::applySetup(const TestSetup& setup) {
  // The page's settings go in first, so ApplyTestSetup works on top of what the page holds; the
  // page is then redrawn from the result.
  datalogger_->setSettings(testParameters_->settings());
  ApplyTestSetup(*datalogger_, setup);
  testParameters_->showSettings(datalogger_->settings());
  decimalsPage_->showSettings(decimalsPage_->valueFormat(), decimalsPage_->probeFormat(), setup.useDefaultSettingsForAll);
  showState();
}

}  // namespace vantrel
