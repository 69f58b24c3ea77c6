#pragma once
// The datalogger: the channel table rebuilt from the device windows, the logging cycle with its
// store-files, the per-channel run data and the calibration test sequence. Plain C++: the Qt
// window and the headless command sit on top of it, show its state and forward the user's
// actions; message boxes, dialogs, captures and time come in through DataloggerHost and Clock.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "datalogger/channel_record.h"
#include "datalogger/channel_source.h"
#include "datalogger/log_files.h"
#include "datalogger/run_event_log.h"
#include "datalogger/viewer_reload.h"
#include "devices/framework/clock.h"

namespace vantrel {

// ---------------------------------------------------------------------------------------------
// What the datalogger needs from its surroundings.

struct DataFolderChoice {
  std::string folder;            // with or without a trailing separator
  std::string name;              // data-block name
  bool comparisonFile = false;   // "Create multi-channel comparison file"
};

class DataloggerHost {
 public:
  virtual ~DataloggerHost() = default;
  // Confirmation box, Yes/No; true for Yes.
  virtual bool askYesNo(const std::string& text) = 0;
  // Information box, OK.
  virtual void inform(const std::string& text) = 0;
  // Warning box (a file that cannot be written).
  virtual void warn(const std::string& text) { inform(text); }
  // A report of the logging cycle (a file that cannot be written, "Please change setpoint to
  // ..."), handed over once the scan is done. Logging goes on while the user reads it, so a host
  // with a user must show it without waiting for an answer. `warning` picks the box's kind.
  virtual void report(const std::string& text, bool warning) { warning ? warn(text) : inform(text); }
  // The "Select Data Folder" dialog; nullopt when cancelled.
  virtual std::optional<DataFolderChoice> chooseDataFolder() = 0;
  // Hide the main window, grab the screen, write `stamp` across its top left in bold white on
  // red, save as JPEG at `jpegPath`, show the main window again.
  virtual void captureScreen(const std::string& jpegPath, const std::string& stamp) {}
  // Capture in every webcam window that is ready.
  virtual void captureWebcams() {}
  // The data viewer reloads when it shows this temperature-data file.
  virtual void reloadViewer(const std::string& ctdPath) { ReloadIfShowing(ctdPath); }
  // Something shown changed (table, banners, status lines, run data).
  virtual void displayChanged() {}
  // Something stopped or spoiled the run (RaisesAlarm): nobody may be watching, so a host tells
  // whoever it can (a desktop notice, the alarm command) without waiting for an answer. The event
  // is in the event log already.
  virtual void alarm(const RunEvent& event) {}
  // Asked when a test starts, with the reference standard's serial its records will carry: a
  // text refuses the start (the host has shown why), "" lets it start. The layers above check
  // the standard's due date here.
  virtual std::string refuseTestStart(const std::string& referenceSerial) { return ""; }
  // A test completed: its temperature-data files, each once, in the order first written.
  virtual void testCompleted(const std::vector<std::string>& ctdFiles) {}
};

// The trend graph's histories (written beside the window). Optional.
class TrendFeed {
 public:
  virtual ~TrendFeed() = default;
  // The channel table now has `dataRows` data rows.
  virtual void resize(int dataRows) = 0;
  // Start: every history back to empty.
  virtual void reset() = 0;
  // One point: the value texts of the "Last Scan" table's data rows (index = row - 1; an empty or
  // non-numeric text is a missing value) at wall time `now`.
  virtual void appendPoint(const std::vector<std::string>& values, double now) = 0;
};

// ---------------------------------------------------------------------------------------------
// Settings.

struct TestSettings {
  static constexpr int kMaxTestPoints = 30;
  int numberOfTestPoints = 4;        // 2 ... 30
  // Column 1 of the test-point grid; entry i is test point i + 1.
  std::vector<std::string> setpoints = std::vector<std::string>(kMaxTestPoints);
  bool setTemperatureManually = false;
  int readingsAfterStability = 3;    // "Record" N "readings after stability", 2 ... 20
  int stabilityCount = 10;           // "Use last" N "readings for stability check", 2 ... 20
  std::string spreadTolerance = "0.5";
  std::string offsetLimit = "0.5";
  std::string parkingTemperature = "25.0";
  bool parkWhenFinished = false;
  int loggingInterval = 3;           // item of LoggingIntervalTexts()
  bool captureAtStability = false;   // "Do you wish to capture the screen image at stability."
};

inline constexpr const char* kDecimalDefaultsFileName = "dps.txt";
// Page "Default Decimal Places", kept in "dps.txt".
struct DecimalDefaults {
  std::string valueFormat = "0.0";   // "Temperature"
  std::string probeFormat = "0.000"; // "Probe Output"
  bool useForAllChannels = false;
};

// One row of the "Units Under Test" table (column 0, the label, comes from the channel table).
struct UnitUnderTest {
  std::string serialNumber;
  std::string deviceType;
  std::string model;
  std::string jobReference;
  std::string comments;
  // Nothing typed in any of its cells.
  bool blank() const {
    return serialNumber.empty() && deviceType.empty() && model.empty() && jobReference.empty() && comments.empty();
  }
};

// What the "Reference Standard" page contributes to every record.
struct ReferenceDetails {
  std::string serialNumber;
  std::array<std::string, 4> curveFit{"0", "0", "1", "0"};  // A, B, C, D as entered
};

// The test set-up one datalogger hands to the next: loading an interface closes the datalogger
// window and a new one is made over the new device windows. Channels are named by kind, channel
// name and port (device numbers change with the order the windows are made in), so whatever
// belongs to a channel comes back where that channel still exists.
struct KeptTestSetup {
  struct Channel {
    std::string kind, channel, port;
    std::string label;   // as the channel table showed it
    UnitUnderTest unit;
    std::string format;  // row format
  };
  TestSettings settings;
  std::array<std::string, 6> comments;
  std::string memo;
  std::vector<Channel> channels;
  std::optional<Channel> setpoint, reference;  // the chosen rows (kind, channel, port, label)
};

// ---------------------------------------------------------------------------------------------
// Tables of the module.

inline constexpr int kChannelTableColumns = 9;
inline constexpr int kLastScanColumns = 6;
using ChannelTableRow = std::array<std::string, kChannelTableColumns>;
using LastScanRow = std::array<std::string, kLastScanColumns>;

// "Immediate", "15 seconds", "30 seconds", "1 minute", "5 minutes" ... "60 minutes".
const std::vector<std::string>& LoggingIntervalTexts();
inline constexpr int kLoggingIntervalCount = 16;
// Interval of an item in days (60 s for "Immediate"); item 4 is 5 minutes, item 15 60 minutes.
double LoggingIntervalDays(int item);
std::int64_t LoggingIntervalMs(int item);

// "0.0" ... "0.000000" (the default decimal places lists).
const std::vector<std::string>& DefaultDecimalChoices();
// The decimal-places dialog of a row: "0.0" ... "0.000000", "0.00000000".
const std::vector<std::string>& RowDecimalChoices();
// "Type B" ... "Pt100", "Thermistor"; the cell drop-down presets "Pt100".
const std::vector<std::string>& DeviceTypeNames();

// A reading that may enter a mean or a stability check: a number that is not one of the
// invalid-reading marks (-1000, and the correction faults -2000 and -5000).
bool IsValidReading(const std::string& text);
// Whether an invalid-reading mark is among the result readings of the record (see
// HasSilentReadings): of its own channel, of the reference, or either.
bool SilentReadingsIn(const ChannelRecord& record, bool channel, bool reference);

// Cells 1 ... 8 of row `entry` + 1 of a channel's "Run Data" tab: value, "Chan Mean",
// "Reference", "Ref Mean", "Setpoint", "Spread Tol", "Offset Tol" ("TRUE"/"FALSE", empty for an
// empty entry), "Status" ("unstable", "pre-stability", "post-stability" or empty).
std::array<std::string, 8> RunDataCells(const ChannelRecord& record, int entry);
// Row background of a run-data entry by its status.
Rgb RunDataColour(std::int32_t status);

// ---------------------------------------------------------------------------------------------

class Datalogger {
 public:
  // Reads "dps.txt". The host, files and clock must outlive the datalogger.
  Datalogger(const Clock& clock, DataloggerHost& host, LogFiles& files);
  ~Datalogger();
  Datalogger(const Datalogger&) = delete;
  Datalogger& operator=(const Datalogger&) = delete;

  void setTrendFeed(TrendFeed* feed);
  // Raw reference reading -> corrected temperature (-5000 / -2000 on a fault). Identity until
  // set. `referenceUnits`, when not empty, replaces the units cell of the reference row.
  void setReferenceCorrection(std::function<double(double)> correction,
                              std::string referenceUnits = {});

  // --- channel table ---------------------------------------------------------------------------
  // Rebuilds the table from the device windows (any order: they are visited by device number;
  // windows sharing a number, last to first of this list). Hands the current set-point to the
  // chosen set-point source. Does nothing while the application is closing; a call made from
  // inside a rebuild (a source reacting to the hand-over) is ignored.
  void RefreshChannelTable(const std::vector<ChannelSource*>& sources);

  // Row 0 is the heading row; rows 1 ... are data rows.
  const std::vector<ChannelTableRow>& channelTable() const { return table_; }
  int dataRowCount() const { return static_cast<int>(table_.size()) - 1; }
  // 0 = none. Both follow their channel (device number, channel name, port) across rebuilds and
  // become 0 when it is gone.
  int SetpointRow() const { return setpointRow_; }
  int ReferenceRow() const { return referenceRow_; }
  // Choose a row if its "SP" / "Ref" cell reads "TRUE"; returns whether it was taken.
  bool chooseSetpointRow(int row);
  // Device number of the set-point row's channel; 0 when no set-point row is chosen.
  int setpointDeviceNumber() const { return setpointRow_ > 0 ? setpointKey_.device : 0; }
  bool chooseReferenceRow(int row);
  void clearChoices();

  enum class CellClick { Nothing, ChoiceChanged, Cleared, OpenDecimalDialog };
  // Mouse-up on a table cell. The right button asks "Clear All Setpoints and References ?"
  // first; "No" goes on as a left click. OpenDecimalDialog: show RowDecimalChoices() preset to
  // rowFormat(row) with decimalDialogText(row), then call setRowFormat on OK.
  CellClick clickCell(int row, int column, bool rightButton);
  std::string decimalDialogText(int row) const;
  // Number format of a data row (follows its channel across rebuilds).
  std::string rowFormat(int row) const;
  void setRowFormat(int row, const std::string& format);

  const std::string& referenceBanner() const { return referenceBanner_; }
  const std::string& setpointBanner() const { return setpointBanner_; }
  // Raw reference value in the reference row's format (empty without reference row).
  const std::string& uncorrectedStandardText() const { return uncorrectedShown_; }
  // The reference row's raw value text as the device showed it (written to the store-file).
  const std::string& uncorrectedStandard() const { return uncorrectedRaw_; }
  // Corrected reference value; nullopt when the reference is invalid or not chosen.
  std::optional<double> correctedReference() const { return correctedReference_; }
  int TriggerRow() const { return triggerRow_; }
  const std::string& triggerValue() const { return triggerValue_; }
  const std::string& triggerStatus() const { return triggerStatus_; }

  // --- default decimal places ("dps.txt") ------------------------------------------------------
  const DecimalDefaults& decimalDefaults() const { return decimals_; }
  // Re-reads "dps.txt" (creation and "Cancel").
  void loadDecimalDefaults();
  // "OK": writes "dps.txt" and reads it back; false (and nothing changed) when it can't be written.
  bool saveDecimalDefaults(const DecimalDefaults& defaults);

  // --- units under test, notes, reference details ----------------------------------------------
  // Index = data row - 1; entries follow their channel across rebuilds.
  const std::vector<UnitUnderTest>& unitsUnderTest() const { return units_; }
  void setUnitUnderTest(int row, const UnitUnderTest& unit);
  void setTestComments(const std::array<std::string, 6>& comments) { comments_ = comments; }
  const std::array<std::string, 6>& testComments() const { return comments_; }
  void setTestMemo(const std::string& memo) { memo_ = memo; }
  const std::string& testMemo() const { return memo_; }
  void setReferenceDetails(const ReferenceDetails& details) { reference_ = details; }
  const ReferenceDetails& referenceDetails() const { return reference_; }

  // --- the set-up across a change of devices ---------------------------------------------------
  KeptTestSetup keptSetup() const;
  // Takes over settings, notes and the memo at once; units under test, row formats and the
  // set-point and reference choices reach their channels at the rebuilds that find them.
  void adoptSetup(const KeptTestSetup& setup);
  // Why a set-point or reference row chosen before is not chosen now, and what to do; "" when
  // nothing was lost. A row whose device is in the table but has not given that row (not started
  // yet) is said to wait for it; only a row whose device is gone is said to be no longer in the
  // table. A channel that comes back is chosen again.
  std::string lostChoicesText() const;
  // Whether lostChoicesText() names a row whose device is no longer in the table (not merely one
  // waiting for its device).
  bool choiceDeviceGone() const;

  // Units-under-test details (and row formats) whose channel is not in the table: kept from the
  // datalogger before, or left by a device window that closed. They go back to their channel
  // (kind, channel name and port) when it appears. The text names the ones with details typed,
  // "" when every one was placed.
  std::string unplacedUnitsText() const;

  // Devices whose every ticked row is blank or an invalid-reading mark, by caption, in device
  // order; and the status line naming them ("" when every device answers). Devices whose Start
  // has not been pressed are named apart ("Not started yet: ..."), never as silent.
  const std::vector<std::string>& silentDevices() const { return silentDevices_; }
  const std::vector<std::string>& notStartedDevices() const { return notStartedDevices_; }
  const std::string& silentDevicesText() const { return silentDevicesText_; }

  // --- test settings ---------------------------------------------------------------------------
  const TestSettings& settings() const { return settings_; }
  // Counts are limited to their ranges. Ticking "Set Temperature Manually" clears SetpointRow.
  void setSettings(const TestSettings& settings);

  // --- Start / Pause / Stop and the cycle ------------------------------------------------------
  enum class State { Off, Running, Paused, Complete };
  State state() const { return state_; }
  // The 400 ms cycle timer should run (and the window should ask before Clear All, Load
  // Interface or Remove).
  bool isLoggingRunning() const { return state_ == State::Running; }
  // Scans are taken: while running, and after "Test Complete" while the parked source is logged
  // on until the operator stops it.
  bool scansRunning() const { return state_ == State::Running || (state_ == State::Complete && !storeFileBase_.empty()); }
  bool testMode() const { return testMode_; }

  // "Start" went down. Returns whether logging started; when not (message 24 answered No, a
  // set-point or limit that is not a number, the data folder cancelled) the state is Off and the
  // store-file base is cleared, as after Stop.
  bool start();
  void pause();
  // Stops; everything logged so far is in the files (lines that could not be written yet are
  // tried once more).
  void stop();
  // "Back one set-point" / "Forward one set-point". While the test runs and the current point
  // has not reached stability, the user is asked first: leaving it records the point as skipped
  // (kStatusSkipped). Returns whether the request was made (false when the user said No).
  bool requestBack();
  bool requestForward();
  // The 400 ms timer fired. Ticks arriving while one runs (a message box of the cycle is open)
  // are skipped.
  void tick();

  double LastScanTime() const { return lastScanWall_; }
  const std::string& StoreFileBase() const { return storeFileBase_; }
  // The reference text stamped on captures: the reference row's value, or "None".
  std::string CaptureReferenceText() const;
  int TestPointIndex() const { return testPointIndex_; }
  bool StabilityReached() const { return stabilityReached_; }
  double CurrentSetpoint() const { return currentSetpoint_; }
  bool SetpointInForce() const { return setpointInForce_; }
  // The change-set-point dialog of a source window sent `value`.
  void setCurrentSetpoint(double value) { currentSetpoint_ = value; }
  // The set-point list taken at Start (empty in logging-only mode).
  const std::vector<std::string>& setpointList() const { return setpointList_; }

  // Status lines and the bottom bar.
  const std::string& nextScanDueText() const { return nextScanDue_; }
  const std::string& timeNowText() const { return timeNow_; }
  const std::string& lastScanText() const { return lastScan_; }
  const std::string& spreadErrorText() const { return spreadError_; }
  const std::string& offsetErrorText() const { return offsetError_; }
  const std::string& spreadTolText() const { return spreadTol_; }
  const std::string& offsetTolText() const { return offsetTol_; }
  // "Point k of n", "Datalogging Only" or "Test Complete".
  const std::string& pointBanner() const { return pointBanner_; }
  // While a test point is being measured (running or paused): what is lost if the program stops
  // now, e.g. "Point 2 of 3 (set-point 200) is in progress: it will not be recorded." "" otherwise.
  std::string pointInProgressText() const;
  // Wall time the current test point was entered (or the test completed); 0 before Start.
  double pointStartedAt() const { return pointStartedAt_; }
  // The run's event log ("BASE-events.txt" beside the store-file).
  const RunEventLog& eventLog() const { return events_; }
  // An event from outside the cycle (an alarm command that failed): logged like the datalogger's
  // own, alarm included when its kind raises one.
  void noteEvent(EventKind kind, const std::string& text) { logEvent(kind, text); }
  // Channel mean of the channel before an "Indicator" row, shown beside "PV Mean".
  const std::string& pvMeanText() const { return pvMean_; }

  // Row 0 is the heading row.
  const std::vector<LastScanRow>& lastScanTable() const { return lastScan_table_; }
  // One record per data row at Start.
  const std::vector<ChannelRecord>& records() const { return records_; }
  // Line 1: the text store-file; then the temperature-data files of the last record write.
  const std::vector<std::string>& dataFiles() const { return dataFiles_; }

  // The end of a test point: the comparison line, one record per channel, the captures.
  void WriteTestPointRecords();
  void ResetChannelRecords();

  // Changes whenever the "Last Scan" table, the records or the data files may have changed, so a
  // display can leave them alone after a mere rebuild of the channel table.
  std::uint64_t loggedDataVersion() const { return loggedDataVersion_; }
  // Scans taken since the datalogger was made (regular and triggered): two scans within the same
  // second show the same time text, a count tells them apart.
  std::uint64_t scansTaken() const { return scansTaken_; }
  // Store-file lines not written yet (kept and retried while the file cannot be written).
  std::size_t unwrittenStoreLines() const { return pending_.size(); }

  // Bytes held by tables, records and pending lines (the benchmark shows it stays flat).
  std::size_t bytesHeld() const;

 private:
  struct ChannelKey {
    int device = 0;
    std::string channel;
    std::string port;
    std::string kind;
    // Place of the channel in its device's grid (0-based). Not part of the channel's identity:
    // it only tells a channel the instrument renamed (see followRenamedRows).
    int gridRow = -1;
    std::string label;  // the row's label at the rebuild that made the key (not part of the identity)
    bool operator==(const ChannelKey& o) const {
      return device == o.device && channel == o.channel && port == o.port && kind == o.kind;
    }
    bool empty() const { return device == 0 && channel.empty() && port.empty(); }
    // The same channel whatever number its device window got.
    bool sameChannel(const KeptTestSetup::Channel& c) const {
      return !empty() && kind == c.kind && channel == c.channel && port == c.port;
    }
  };
  struct PendingLine {
    std::string path;
    StoreLine line;
  };

  int findRow(const ChannelKey& key) const;
  // Row of record p's channel in the channel table (0 = gone), trying its last row first.
  int recordRow(std::size_t p) const;
  static int rowNear(const std::vector<ChannelKey>& keys, const ChannelKey& key, int hint);
  void rebuild(const std::vector<ChannelSource*>& sources);
  void followRenamedRows();
  void carryRowState(const std::vector<ChannelKey>& oldKeys);
  void applyReference();
  void applyRowFormats();
  void chooseTrigger();
  void refreshHeadings();
  void refreshSetpointBanner();
  void copyTableToLastScan(bool withLogTime);
  void appendStoreLine();
  void flushPendingLines();
  void regularScan();
  void updateRecords();
  void testStep();
  void resetRecord(ChannelRecord& record, std::size_t p);
  std::string setpointEntryText() const;
  std::string currentPointListText() const;
  bool testStepRuns() const;
  bool confirmLeavingPoint(bool forward);
  void markPointSkipped();
  void markSilentRecords();
  void restoreKeptChannels();
  KeptTestSetup::Channel keptChannel(int row) const;
  void parkChannel(KeptTestSetup::Channel channel);
  void findSilentDevices(const std::vector<ChannelSource*>& sources);
  bool validateStartSettings();
  bool chooseStoreFiles();
  void reportSerialCharacters();
  // The serial typed in the reference row of "Units Under Test"; empty without a reference row.
  std::string referenceRowSerial() const;
  void reportWriteError(const std::string& path, const std::string& reason);
  void setupRecords();
  void notify();
  void logEvent(EventKind kind, std::string text);
  // "Point k of n (set-point S)" of point index `index`.
  std::string pointEventText(int index) const;
  void logPointEnd(int leftIndex, bool leftEarly);
  void logLostRows(int referenceRowBefore, int setpointRowBefore);

  const Clock& clock_;
  DataloggerHost& host_;
  LogFiles& files_;
  TrendFeed* trend_ = nullptr;
  std::function<double(double)> correction_;
  std::string referenceUnits_;

  // Channel table.
  std::vector<ChannelTableRow> table_;
  std::vector<ChannelKey> keys_;  // index = row (row 0 unused)
  std::vector<ChannelKey> scratchKeys_;
  std::vector<std::string> rawValues_;      // value text as the device shows it, per row
  std::vector<std::string> formattedWith_;  // format the row's value was last shown in

  std::vector<std::string> rowFormats_;
  std::vector<UnitUnderTest> units_;
  ChannelKey setpointKey_, referenceKey_;
  std::string setpointLabel_, referenceLabel_;  // labels of the chosen rows at the last rebuild
  int setpointRow_ = 0, referenceRow_ = 0;
  bool rebuilding_ = false;
  std::string referenceBanner_, setpointBanner_, uncorrectedShown_, uncorrectedRaw_;
  std::optional<double> correctedReference_;
  int triggerRow_ = 2;
  std::string triggerValue_, triggerStatus_;

  DecimalDefaults decimals_;
  std::array<std::string, 6> comments_;
  std::string memo_;
  ReferenceDetails reference_;
  TestSettings settings_;

  // Cycle and test.
  State state_ = State::Off;
  bool testMode_ = false;
  bool ticking_ = false;
  bool scanNowRequested_ = false;
  bool backRequested_ = false, forwardRequested_ = false;
  std::int64_t lastScanMs_ = 0;
  double lastScanWall_ = 0;
  std::string storeFileBase_, comparisonFile_;
  bool captureAtStability_ = false;
  int testPointIndex_ = 0;
  bool stabilityReached_ = false;
  double currentSetpoint_ = 25.0;
  bool setpointInForce_ = false;
  double spreadLimit_ = 0.5, offsetLimit_ = 0.5;
  std::vector<std::string> setpointList_;
  std::vector<LastScanRow> lastScan_table_;
  std::vector<ChannelKey> lastScanKeys_;
  std::vector<ChannelRecord> records_;
  std::vector<ChannelKey> recordKeys_;
  std::vector<int> recordRows_;   // row of each record's channel at the last scan, 0 = gone
  std::vector<std::string> dataFiles_;
  std::vector<std::string> testCtdFiles_;  // every temperature-data file of the running test
  std::uint64_t loggedDataVersion_ = 0;
  std::uint64_t scansTaken_ = 0;
  std::vector<PendingLine> pending_;
  bool storeErrorShown_ = false;
  std::vector<std::string> trendValues_;
  struct Report {
    std::string text;
    bool warning;
  };
  std::vector<Report> reports_;  // boxes of the cycle, handed to the host after the scan

  // Set-up from a datalogger before, waiting for its channels; lost set-point / reference choices.
  std::vector<KeptTestSetup::Channel> keptChannels_;
  std::optional<KeptTestSetup::Channel> lostSetpoint_, lostReference_;
  std::vector<std::string> silentDevices_, notStartedDevices_;
  std::string silentDevicesText_;
  // The devices of the last rebuild (kind, port, caption, started), to tell a chosen row that
  // waits for its device from one whose device is gone.
  struct PresentDevice {
    std::string kind, port, caption;
    bool started = true;
  };
  std::vector<PresentDevice> presentDevices_;

  RunEventLog events_;
  bool eventsErrorShown_ = false;
  bool referenceSilent_ = false;  // the reference's newest reading was invalid (logged as lost)
  double pointStartedAt_ = 0;

  std::string nextScanDue_, timeNow_, lastScan_, spreadError_, offsetError_, spreadTol_,
      offsetTol_, pointBanner_, pvMean_;
};

}  // namespace vantrel
