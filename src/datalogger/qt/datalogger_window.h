#pragma once
// The datalogger window ("Datalogger"): the channel table, the last data logged, the trend graph,
// the test set-up and the units under test over one Datalogger, with the banners, status lines
// and the Start / Pause / Stop group below. The window shows the datalogger's state and forwards
// the user's actions; the rules live in the Datalogger. Its 400 ms cycle is a timer that runs
// while logging runs.
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/qt/main_form_host.h"
#include "datalogger/datalogger.h"
#include "datalogger/reference_correction.h"

class QButtonGroup;
class QLabel;
class QSystemTrayIcon;
class QPushButton;
class QTabWidget;
class QTimer;

namespace vantrel {

class AlarmRunner;
class ChannelTableView;
class EventLogWindow;
class RunStatePanel;
class CoalescedRefresh;
class DataloggerTrendWidget;
class EngineChannelSource;
class DefaultDecimalsPage;
class DeviceWindow;
class LastDataLoggedPage;
class ReferenceStandardPage;
class SelectDataFolderDialog;
class MainFormHost;
class TestParametersPage;
struct TestSetup;
class UnitsUnderTestPage;

struct DataloggerWindowOptions {
  // Time of the cycle; the system clock when null.
  const Clock* clock = nullptr;
  // Where the store-files go; the disk when null.
  LogFiles* files = nullptr;
  // The device windows the channel table is built from; every live device window when empty.
  std::function<std::vector<DeviceWindow*>()> deviceWindows;
  // The "Select Data Folder" dialog at Start; the real dialog when empty.
  std::function<std::optional<DataFolderChoice>()> chooseDataFolder;
  // The decimal-places dialog of a row: (text, items, preset) -> the chosen item, or nullopt for
  // Cancel. The real dialog when empty.
  std::function<std::optional<std::string>(const std::string& text, const std::vector<std::string>& items,
                                           const std::string& preset)>
      chooseRowFormat;
  // A test set-up file to open (save false) or to save to; an empty answer cancels. The file
  // dialogs when empty.
  std::function<QString(bool save)> chooseSetupFile;
  // Readings closer together than this share one channel-table rebuild (0: every reading rebuilds).
  int rebuildIntervalMs = 100;
  // The screen capture at stability; takeScreenCapture when empty.
  std::function<void(const std::string& jpegPath, const std::string& stamp)> captureScreen;
  // The webcam stills at the end of a test point; every ready webcam window among the main
  // window's children when empty.
  std::function<void(const std::string& storeFileBase, const std::string& referenceText)> captureWebcams;
  // The desktop notice of an alarm; the system tray's message (or, without a tray, the main
  // window's status line and a flash of its task-bar entry) when empty.
  std::function<void(const RunEvent& event)> notifyDesktop;
  // Asked at Start with the reference standard's serial: a text refuses the start (shown by the
  // callback). Every start is let through when empty.
  std::function<std::string(QWidget* window, const std::string& referenceSerial)> refuseTestStart;
  // A completed test's temperature-data files, for a layer above that keeps a record of them.
  std::function<void(QWidget* window, const std::vector<std::string>& ctdFiles)> testCompleted;
};

// Shows the end-of-run summary of a finished test's temperature-data files (the program's wiring
// sets it: the summary's sums live with the calibration code, which stands on the datalogger).
// Called with the datalogger window, its data files (line 1 the store-file) and the reference
// row's label (its own file is left out: the reference compared with itself says nothing).
using RunSummaryShower = std::function<void(QWidget* parent, const std::vector<std::string>& dataFiles,
                                            const std::string& referenceLabel)>;
RunSummaryShower& runSummaryShower();

class TDataloggerWindow : public QWidget, public MainFormChild, public DataloggerCommands {
  Q_OBJECT
 public:
  // `form` may be null (tests of the window alone): then nothing is shown in a status panel.
  explicit TDataloggerWindow(MainFormHost* form, DataloggerWindowOptions options = {});
  ~TDataloggerWindow() override;

  Datalogger& datalogger() { return *datalogger_; }
  const Datalogger& datalogger() const { return *datalogger_; }

  // --- DataloggerCommands ---------------------------------------------------------------------
  bool loggingRunning() const override;
  bool testRunning() const override;
  QString exitNotice() const override;
  // Rebuilds the channel table from the device windows and shows it.
  void RefreshChannelTable() override;
  void loadTestSetup() override;
  void loadDefaultTestSetup() override;
  void saveDefaultTestSetup() override;
  void saveTestSetup() override;

  // --- MainFormChild --------------------------------------------------------------------------
  void prepareFirstShow() override;
  void showHandler() override;
  void setTipsShown(bool on) override;

  // --- The user's actions ---------------------------------------------------------------------
  void pressStart();
  void pressPause();
  void pressStop();
  void pressBack();
  void pressForward();
  // What the 400 ms timer does.
  void cycleTick();
  // Mouse-up on a cell of the channel table.
  void releaseTableCell(int row, int column, Qt::MouseButton button);
  // Shows everything the datalogger holds (table, banners, status lines and, when a scan or a
  // record write changed them, the last scan, run data and data files).
  void showState();

  // --- Pages and controls -------------------------------------------------------------------
  enum Page { kCurrentData = 0, kLastLogged = 1, kTrendGraph = 2, kTestSetup = 3, kUnitsUnderTest = 4 };
  QTabWidget* pages() const { return pages_; }
  QTabWidget* setupPages() const { return setupPages_; }
  ChannelTableView* channelTable() const { return table_; }
  LastDataLoggedPage* lastDataLogged() const { return lastLogged_; }
  DataloggerTrendWidget* trendGraph() const { return trend_; }
  TestParametersPage* testParameters() const { return testParameters_; }
  ReferenceStandardPage* referenceStandard() const { return referencePage_; }
  DefaultDecimalsPage* defaultDecimals() const { return decimalsPage_; }
  UnitsUnderTestPage* unitsUnderTest() const { return unitsPage_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* pauseButton() const { return pause_; }
  QPushButton* stopButton() const { return stop_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* forwardButton() const { return forward_; }
  QTimer* cycleTimer() const { return timer_; }
  RunStatePanel* runStatePanel() const { return runState_; }
  // The "Event Log" window, made on first use.
  EventLogWindow* eventLogWindow();
  void openEventLog();
  // The summary of the data files of the last test (the wiring's runSummaryShower).
  void openRunSummary();
  AlarmRunner* alarmRunner() const { return alarmRunner_; }
  // Texts of the bar below the pages, by the caption they sit beside: "Uncorrected Standard:",
  // "PV Mean", "Setpoint", "Reference", "Point", "Next Scan Due:", "Time Now:", "Last Scan:",
  // "Spread Error:", "Offset Error:", "Spread Tol", "Offset Tol:", "Trigger", "Silent Devices".
  QString barText(const QString& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Host;
  class Trend;

  void buildPages();
  void showLoggedData();
  void showChannelTable();
  std::uint64_t shownLoggedData_ = ~std::uint64_t{0};
  void buildBar();
  void connectPages();
  void retranslate();
  void placeInFrame();
  void showButtons();
  void syncTimer();
  void pushSettings();
  void pushUnits();
  void pushReference();
  void loadReferenceStandard();
  void saveReferenceStandard();
  // Another window wrote `localPath`: the page shows it again when it is the file it reads.
  void referenceFileWritten(const QString& localPath);
  // The file the page read and its bytes then (nullopt: it could not be read).
  void rememberReferenceFile();
  void saveDecimalDefaults();
  void cancelDecimalDefaults();
  void loadSetupFile(const QString& path);
  // Writes the set-up; true when written (the status line then says where, a box says why not).
  bool saveSetupFile(const QString& path);
  void applySetup(const TestSetup& setup);
  void keepSetup();
  // Takes over the set-up a datalogger before left (a reloaded interface); false when none was left.
  bool adoptKeptSetup();
  // The first datalogger of a session starts from "default.tsu" when the user saved one.
  void loadDefaultSetupAtOpen();
  TestSetup currentSetup() const;
  QString chooseSetupFile(bool save);
  void showRefusals();
  void trackDeviceWindows();
  void setpointSent(DeviceWindow* window, double value);
  DeviceWindow* setpointProvider() const;
  std::vector<DeviceWindow*> deviceWindows() const;
  std::optional<DataFolderChoice> chooseDataFolder();
  void showStatus(const QString& text);
  void raiseAlarm(const RunEvent& event);
  void showRunState();
  void saveAlarmCommand();
  QLabel* addBarLabel(const QString& name);

  MainFormHost* form_;
  DataloggerWindowOptions options_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<LogFiles> ownFiles_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Trend> trendFeed_;
  std::unique_ptr<Datalogger> datalogger_;
  std::map<DeviceWindow*, std::unique_ptr<EngineChannelSource>> sources_;
  std::map<DeviceWindow*, std::string> shownRefusals_;
  QSet<DeviceWindow*> closing_;
  QSet<DeviceWindow*> tracked_;
  ReferenceStandard referenceStandard_;
  std::string referenceFileRead_;
  std::optional<std::string> referenceBytesRead_;
  bool showingState_ = false;
  bool refreshing_ = false;
  // Readings of many instruments rebuild the table at most about ten times a second (the cycle
  // takes a pending rebuild before it scans); the table page is filled only while it is seen.
  CoalescedRefresh* rebuildSoon_ = nullptr;
  CoalescedRefresh* tableFill_ = nullptr;
  // The last scan and the run data (hundreds of cells a channel) are filled only while their page
  // is seen.
  CoalescedRefresh* loggedDataFill_ = nullptr;

  QTabWidget* pages_ = nullptr;
  QTabWidget* setupPages_ = nullptr;
  ChannelTableView* table_ = nullptr;
  LastDataLoggedPage* lastLogged_ = nullptr;
  DataloggerTrendWidget* trend_ = nullptr;
  TestParametersPage* testParameters_ = nullptr;
  ReferenceStandardPage* referencePage_ = nullptr;
  DefaultDecimalsPage* decimalsPage_ = nullptr;
  UnitsUnderTestPage* unitsPage_ = nullptr;
  QButtonGroup* runGroup_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
  QTimer* timer_ = nullptr;
  std::map<QString, QLabel*> bar_;
  QPointer<SelectDataFolderDialog> folderDialog_;
  const Clock* clock_ = nullptr;
  RunStatePanel* runState_ = nullptr;
  QPointer<EventLogWindow> eventLog_;
  AlarmRunner* alarmRunner_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  Datalogger::State shownRunState_ = Datalogger::State::Off;
};

// The window the main window's Datalogger command creates.
QWidget* createDataloggerWindow(MainFormHost& form);

}  // namespace vantrel
