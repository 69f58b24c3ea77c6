/*
 * Builds the "Datalogger" window around one Datalogger: tabbed pages for the channel table, the
 * last data logged, the trend graph, the test set-up and the units under test, with a grid of
 * banners and status lines and a Start / Pause / Stop group below them. The nested Host turns the
 * datalogger's requests into message boxes and the option callbacks, and Trend passes the logging
 * cycle's rows and points to the trend widget. The constructor installs two application-wide
 * hooks, the logging guard and the set-point notice, and records itself in hooksOwner. Only the
 * window still recorded there removes the hooks when it is destroyed. On close, the set-up on the
 * pages is left in a holder under the main window, and the next datalogger window adopts it and
 * deletes the holder.
 */
#include "datalogger/qt/datalogger_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QApplication>
#include <QSystemTrayIcon>
#include <QLineEdit>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "base/qt/balloon_tips.h"
#include "base/qt/coalesced_refresh.h"
#include "base/qt/logging_guard.h"
#include "base/qt/message_boxes.h"
#include "base/qt/still_camera.h"
#include "base/qt/translatable_windows.h"
#include "datalogger/device_kinds.h"
#include "datalogger/engine_channel_source.h"
#include "datalogger/file_log_files.h"
#include "datalogger/reference_coeffs_file.h"
#include "datalogger/test_setup_apply.h"
#include "datalogger/test_setup_file.h"
#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/alarm_runner.h"
#include "datalogger/qt/datalogger_pictures.h"
#include "datalogger/qt/datalogger_trend_widget.h"
#include "datalogger/qt/default_decimals_page.h"
#include "datalogger/qt/event_log_window.h"
#include "datalogger/qt/last_data_logged_page.h"
#include "datalogger/qt/latin1_text.h"
#include "datalogger/qt/reference_coeffs_notice.h"
#include "datalogger/qt/reference_standard_page.h"
#include "datalogger/qt/run_data_view.h"
#include "datalogger/qt/run_state_panel.h"
#include "datalogger/qt/screen_capture.h"
#include "datalogger/qt/select_data_folder_dialog.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/qt/units_under_test_page.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/setpoint_dialog.h"

namespace vantrel {
namespace {

using datalogger_qt::bytes;
using datalogger_qt::captionText;
using datalogger_qt::latin1;
using datalogger_qt::messageText;

// Interval of the cycle timer, set once in the constructor; the timer is not started there.
constexpr int kCycleMs = 400;
// Status-line texts shown while the mouse is over the tables or the graph, and the title given to
// every balloon tip.
const QString kTabularDisplay = QStringLiteral("Datalogger Tabular Display");
const QString kTrendDisplay = QStringLiteral("Datalogger Trend Graph");
const QString kTipTitle = QStringLiteral("Information");

// Asked when devices are about to change while logging runs.
const char* const kStopLoggingQuestion = "\r\n\r\nStop logging now? Everything logged so far is kept.";

// The window that has installed the application-wide hooks (the logging guard, the set-point
// dialog's notice); only it removes them again.
TDataloggerWindow* hooksOwner = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------------
// What the datalogger asks of the window.

class TDataloggerWindow::Host final : public DataloggerHost {
 public:
  // Holds a reference only; the window owns the Host through host_, so the window always outlives
  // it.
  explicit Host(TDataloggerWindow& window) : w_(window) {}
  // Each text from the datalogger is converted with latin1 and shown in a box parented to the
  // window.
  bool askYesNo(const std::string& text) override { return messageBoxes().confirm(&w_, latin1(text)); }
  void inform(const std::string& text) override { messageBoxes().information(&w_, latin1(text)); }
  void warn(const std::string& text) override { messageBoxes().warning(&w_, latin1(text)); }
  // The cycle's timer does not fire again while its own slot waits in a modal box, so a report of
  // the cycle never waits: the scans go on while it is read.
  void report(const std::string& text, bool warning) override { messageBoxes().notify(&w_, latin1(text), warning); }
  // Passes straight to the window's own chooseDataFolder.
  std::optional<DataFolderChoice> chooseDataFolder() override { return w_.chooseDataFolder(); }
  // A captureScreen option replaces the built-in capture entirely; the return skips the default
  // path.
  void captureScreen(const std::string& jpegPath, const std::string& stamp) override {
    if (w_.options_.captureScreen) {
      w_.options_.captureScreen(jpegPath, stamp);
      return;
    }
    // The capture targets the main window's host widget, or null when there is no form; a
    // non-empty result is the failure text.
    const std::string failure = takeScreenCapture(w_.form_ ? w_.form_->hostWidget() : nullptr, CapturePlan{jpegPath, stamp});
    // Captures are taken at the end of a test point, inside the cycle.
    if (!failure.empty()) messageBoxes().notify(&w_, latin1(failure), true);
  }
  // Both texts are read from the datalogger first; then the option is used, else the ready cameras
  // among the form's child windows, else nothing happens.
  void captureWebcams() override {
    const std::string base = w_.datalogger_->StoreFileBase(), reference = w_.datalogger_->CaptureReferenceText();
    if (w_.options_.captureWebcams) w_.options_.captureWebcams(base, reference);
    else if (w_.form_) TakeStillsInReadyCameras(w_.form_->childWindows(), base, reference);
  }
  void displayChanged() override { w_.showState(); }
  void alarm(const RunEvent& event) override { w_.raiseAlarm(event); }
  // An empty string lets the start through, so with no callback every start is allowed.
  std::string refuseTestStart(const std::string& referenceSerial) override {
    return w_.options_.refuseTestStart ? w_.options_.refuseTestStart(&w_, referenceSerial) : std::string();
  }
  // Without the option, the completed test's file list is dropped.
  void testCompleted(const std::vector<std::string>& ctdFiles) override {
    if (w_.options_.testCompleted) w_.options_.testCompleted(&w_, ctdFiles);
  }

 private:
  TDataloggerWindow& w_;
};

// The trend graph page fed by the logging cycle.
class TDataloggerWindow::Trend final : public TrendFeed {
 public:
  explicit Trend(TDataloggerWindow& window) : w_(window) {}
  // Labels come from column 0 of table rows 1..dataRows; row 0 is never used. With dataRows 3 and
  // a table of 3 rows, rows 1 and 2 give labels and row 3 gets an empty string, because 3 < 3
  // fails.
  void resize(int dataRows) override {
    std::vector<std::string> labels;
    const auto& table = w_.datalogger_->channelTable();
    for (int r = 1; r <= dataRows; ++r) labels.push_back(r < int(table.size()) ? table[r][0] : std::string());
    w_.trend_->setChannelLabels(labels);
  }
  void reset() override { w_.trend_->clearHistories(); }
  void appendPoint(const std::vector<std::string>& values, double now) override {
    w_.trend_->AppendTrendPoint(values, now);
  }

 private:
  TDataloggerWindow& w_;
};

// ---------------------------------------------------------------------------------------------

TDataloggerWindow::TDataloggerWindow(MainFormHost* form, DataloggerWindowOptions options)
    : form_(form), options_(std::move(options)) {
  setObjectName(QStringLiteral("DataloggerWindow"));
  setWindowClassName(this, QStringLiteral("TDataloggerWindow"));
  setWindowTitle(QStringLiteral("Datalogger"));
  // Without auto-fill, the palette's Window colour set below would not be painted behind the
  // children.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(WindowColour.r, WindowColour.g, WindowColour.b));
  setPalette(palette);

  // When the options supply no clock or files, the window makes its own and owns them in ownClock_
  // / ownFiles_.
  const Clock* clock = options_.clock;
  if (!clock) clock = (ownClock_ = std::make_unique<SystemClock>()).get();
  LogFiles* files = options_.files;
  if (!files) files = (ownFiles_ = std::make_unique<FileLogFiles>()).get();
  clock_ = clock;
  // Host must exist before the Datalogger, which takes it by reference along with the clock and
  // files.
  host_ = std::make_unique<Host>(*this);
  // Members are destroyed in reverse order, so datalogger_ goes before the host, the feed and the
  // owned clock and files it refers to.
  datalogger_ = std::make_unique<Datalogger>(*clock, *host_, *files);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  // The pages must exist first: table_ and lastLogged_ are the parents of the two fill refreshes
  // below.
  buildPages();
  // Parented to the window and set to run even while it is hidden, so channel-table rebuilds are
  // never skipped; readings closer than rebuildIntervalMs share one rebuild.
  rebuildSoon_ = new CoalescedRefresh(this, [this] { RefreshChannelTable(); }, options_.rebuildIntervalMs,
                                      CoalescedRefresh::WhenHidden::Run);
  tableFill_ = new CoalescedRefresh(table_, [this] { showChannelTable(); }, 0);
  loggedDataFill_ = new CoalescedRefresh(lastLogged_, [this] { showLoggedData(); }, 0);
  layout->addWidget(pages_, 1);
  // The bar is added after the pages, so it sits below them; the pages were added with stretch 1
  // and take the spare height.
  buildBar();

  // Made after buildPages, because Trend writes into trend_.
  trendFeed_ = std::make_unique<Trend>(*this);
  datalogger_->setTrendFeed(trendFeed_.get());

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("CycleTimer"));
  timer_->setInterval(kCycleMs);
  connect(timer_, &QTimer::timeout, this, &TDataloggerWindow::cycleTick);

  // A set-up kept by a closing datalogger wins; the default set-up file is tried only when none
  // was kept.
  if (!adoptKeptSetup()) loadDefaultSetupAtOpen();
  // Whichever path loaded the settings, the pages now show what the datalogger holds.
  testParameters_->showSettings(datalogger_->settings());
  const DecimalDefaults& d = datalogger_->decimalDefaults();
  decimalsPage_->showSettings(latin1(d.valueFormat), latin1(d.probeFormat), d.useForAllChannels);
  loadReferenceStandard();
  connectPages();

  // The newest window takes over the hooks; the destructor clears them only while this window is
  // still the owner, so closing an older window leaves a newer one's hooks in place.
  hooksOwner = this;
  // The guard returns true to let the caller go on. While scans run it asks first: No returns
  // false and logging continues, while Yes stops logging and then returns true. The text of the
  // point in progress is added after a space when there is one.
  setLoggingGuard([this](QWidget* parent) {
    if (!loggingRunning()) return true;
    const std::string point = datalogger_->pointInProgressText();
    if (!messageBoxes().confirm(parent ? parent : this, messageText(MessageId::TestRunningChannelsWarning) + QString::fromLatin1(kStopLoggingQuestion) +
                                                            (point.empty() ? QString() : " " + latin1(point))))
      return false;
    pressStop();
    return true;
  });
  // One static hook for the whole program: a set-point sent from any device window's dialog
  // reaches this window.
  SetpointDialog::setpointChanged() = [this](DeviceWindow* window, double value) { setpointSent(window, value); };

  // Watches the MDI area's viewport, so this window sees that viewport's events.
  if (form_)
    if (auto* mdi = form_->childArea()) mdi->viewport()->installEventFilter(this);
  trackDeviceWindows();
  showButtons();
  showState();
}

TDataloggerWindow::~TDataloggerWindow() {
  // Only the owner removes the hooks; the trend feed is detached below in either case.
  if (hooksOwner == this) {
    hooksOwner = nullptr;
    setLoggingGuard({});
    SetpointDialog::setpointChanged() = {};
  }
  // The pages go before the datalogger that their feeds point into.
  datalogger_->setTrendFeed(nullptr);
}

// Made with default options: the system clock, files on disk and every live device window.
QWidget* createDataloggerWindow(MainFormHost& form) { return new TDataloggerWindow(&form); }

RunSummaryShower& runSummaryShower() {
  // One shower for the whole program; it stays empty until the program's wiring assigns it.
  static RunSummaryShower shower;
  return shower;
}

// ---------------------------------------------------------------------------------------------
// Building.

void TDataloggerWindow::buildPages() {
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("DataloggerPages"));

  table_ = new ChannelTableView(pages_);
  lastLogged_ = new LastDataLoggedPage(pages_);
  trend_ = new DataloggerTrendWidget(pages_);
  setupPages_ = new QTabWidget(pages_);
  setupPages_->setObjectName(QStringLiteral("TestSetupPages"));
  testParameters_ = new TestParametersPage(setupPages_);
  referencePage_ = new ReferenceStandardPage(setupPages_);
  decimalsPage_ = new DefaultDecimalsPage(setupPages_);
  setupPages_->addTab(testParameters_, QStringLiteral("Test Parameters"));
  setupPages_->addTab(referencePage_, QStringLiteral("Reference Standard"));
  setupPages_->addTab(decimalsPage_, QStringLiteral("Default Decimal Places"));
  unitsPage_ = new UnitsUnderTestPage(pages_);

  // The tab order matches the Page enum (0 to 4) and caption numbers 17 to 21; retranslate relies
  // on that same order.
  pages_->addTab(table_, pageIcon(DataloggerPage::CurrentData), captionText(17));
  pages_->addTab(lastLogged_, pageIcon(DataloggerPage::LastLogged), captionText(18));
  pages_->addTab(trend_, pageIcon(DataloggerPage::TrendGraph), captionText(19));
  pages_->addTab(setupPages_, pageIcon(DataloggerPage::TestSetup), captionText(20));
  pages_->addTab(unitsPage_, pageIcon(DataloggerPage::UnitsUnderTest), captionText(21));
}

// Keyed by the full caption. The object name drops spaces and colons, so "Uncorrected Standard:"
// becomes "UncorrectedStandardValue". A repeated name would replace the earlier map entry.
QLabel* TDataloggerWindow::addBarLabel(const QString& name) {
  auto* value = new QLabel(this);
  value->setObjectName(QString(name).remove(' ').remove(':') + QStringLiteral("Value"));
  value->setMinimumWidth(70);
  bar_[name] = value;
  return value;
}

void TDataloggerWindow::buildBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("DataloggerBar"));
  auto* grid = new QGridLayout(bar);
  grid->setContentsMargins(4, 2, 4, 2);
  // Caption labels follow the same naming with a "Label" suffix, for example "PVMeanLabel".
  const auto caption = [&](const QString& text, int row, int column) {
    auto* label = new QLabel(text, bar);
    label->setObjectName(QString(text).remove(' ').remove(':') + QStringLiteral("Label"));
    grid->addWidget(label, row, column);
  };

  // Line 1: the standard, the process-variable mean and the three banners.
  caption(QStringLiteral("Uncorrected Standard:"), 0, 0);
  grid->addWidget(addBarLabel(QStringLiteral("Uncorrected Standard:")), 0, 1);
  caption(QStringLiteral("PV Mean"), 0, 2);
  grid->addWidget(addBarLabel(QStringLiteral("PV Mean")), 0, 3);
  // The three banners have no caption label; they are placed below by name, each spanning two
  // columns (4-5, 6-7, 8-9).
  for (const char* banner : {"Setpoint", "Reference", "Point"}) {
    QLabel* label = addBarLabel(QString::fromLatin1(banner));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setMinimumWidth(170);
    setComponentClassName(label, QStringLiteral("TPanel"));
  }
  grid->addWidget(bar_[QStringLiteral("Setpoint")], 0, 4, 1, 2);
  grid->addWidget(bar_[QStringLiteral("Reference")], 0, 6, 1, 2);
  grid->addWidget(bar_[QStringLiteral("Point")], 0, 8, 1, 2);

  // Lines 2 and 3: the status lines.
  const char* const status[] = {"Next Scan Due:", "Time Now:", "Last Scan:", "Spread Error:",
                                "Offset Error:",  "Spread Tol", "Offset Tol:"};
  // Four entries per row: i 0 to 3 go to row 1 at columns 0, 2, 4 and 6, and i 4 to 6 go to row 2
  // at columns 0, 2 and 4. That leaves row 2 from column 6 free for the Trigger label below.
  for (int i = 0; i < 7; ++i) {
    const QString name = QString::fromLatin1(status[i]);
    const int row = 1 + i / 4, column = (i % 4) * 2;
    caption(name, row, column);
    grid->addWidget(addBarLabel(name), row, column + 1);
  }
  QLabel* trigger = addBarLabel(QStringLiteral("Trigger"));
  grid->addWidget(trigger, 2, 6, 1, 4);
  // Devices that do not answer, named in red; the line is empty while every device answers.
  QLabel* silent = addBarLabel(QStringLiteral("Silent Devices"));
  silent->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
  silent->setWordWrap(true);
  grid->addWidget(silent, 4, 0, 1, 10);
  // Line 6: where the run is, for whoever walks past.
  runState_ = new RunStatePanel(bar);
  grid->addWidget(runState_, 5, 0, 1, 10);
  connect(runState_->eventLogButton(), &QPushButton::clicked, this, &TDataloggerWindow::openEventLog);
  connect(runState_->summaryButton(), &QPushButton::clicked, this, &TDataloggerWindow::openRunSummary);
  // The bar's lines close together: the pages above keep their room on an 800 x 600 screen.
  grid->setVerticalSpacing(3);

  // Line 4: Start / Pause / Stop as one latching group, and the set-point steps.
  auto* buttons = new QHBoxLayout;
  // Exclusive, so checking one of Start / Pause / Stop unchecks the other two and only one shows
  // pressed.
  runGroup_ = new QButtonGroup(this);
  runGroup_->setExclusive(true);
  const auto runButton = [&](const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text), bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    runGroup_->addButton(button);
    buttons->addWidget(button);
    return button;
  };
  start_ = runButton("Start", "StartButton");
  pause_ = runButton("Pause", "PauseButton");
  stop_ = runButton("Stop", "StopButton");
  buttons->addSpacing(20);
  // The set-point steps are plain buttons, outside the latching group.
  back_ = new QPushButton(QStringLiteral("Back one set-point"), bar);
  back_->setObjectName(QStringLiteral("BackButton"));
  forward_ = new QPushButton(QStringLiteral("Forward one set-point"), bar);
  forward_->setObjectName(QStringLiteral("ForwardButton"));
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addSpacing(20);
  buttons->addWidget(runState_->eventLogButton());
  buttons->addWidget(runState_->summaryButton());
  buttons->addStretch();
  // Row 3 of the grid, between the status lines and the silent-devices line.
  grid->addLayout(buttons, 3, 0, 1, 10);

  connect(start_, &QPushButton::clicked, this, &TDataloggerWindow::pressStart);
  connect(pause_, &QPushButton::clicked, this, &TDataloggerWindow::pressPause);
  connect(stop_, &QPushButton::clicked, this, &TDataloggerWindow::pressStop);
  connect(back_, &QPushButton::clicked, this, &TDataloggerWindow::pressBack);
  connect(forward_, &QPushButton::clicked, this, &TDataloggerWindow::pressForward);
  // Uses the QVBoxLayout set in the constructor, so that layout must exist before buildBar runs.
  layout()->addWidget(bar);
}

void TDataloggerWindow::connectPages() {
  connect(table_, &ChannelTableView::cellReleased, this, &TDataloggerWindow::releaseTableCell);
  connect(table_, &ChannelTableView::mouseOver, this, [this] { showStatus(kTabularDisplay); });
  connect(lastLogged_, &LastDataLoggedPage::mouseOverLastScan, this, [this] { showStatus(kTabularDisplay); });
  connect(trend_, &DataloggerTrendWidget::mouseOverGraph, this, [this] { showStatus(kTrendDisplay); });
  connect(testParameters_, &TestParametersPage::settingsEdited, this, &TDataloggerWindow::pushSettings);
  // Only the edited row is sent; the notes signal sends both the comments and the memo, the memo
  // converted to bytes.
  connect(unitsPage_, &UnitsUnderTestPage::unitEdited, this,
          [this](int row) { datalogger_->setUnitUnderTest(row, unitsPage_->unit(row)); });
  connect(unitsPage_, &UnitsUnderTestPage::notesEdited, this, [this] {
    datalogger_->setTestComments(unitsPage_->testComments());
    datalogger_->setTestMemo(bytes(unitsPage_->testMemo()));
  });
  connect(referencePage_, &ReferenceStandardPage::standardEdited, this, &TDataloggerWindow::pushReference);
  // OK saves the reference standard, and Cancel reloads it, dropping edits not yet saved.
  connect(referencePage_, &ReferenceStandardPage::okPressed, this, &TDataloggerWindow::saveReferenceStandard);
  connect(referencePage_, &ReferenceStandardPage::cancelPressed, this, &TDataloggerWindow::loadReferenceStandard);
  connect(decimalsPage_, &DefaultDecimalsPage::okPressed, this, &TDataloggerWindow::saveDecimalDefaults);
  connect(decimalsPage_, &DefaultDecimalsPage::cancelPressed, this, &TDataloggerWindow::cancelDecimalDefaults);
  // A program-wide notice, so a reference file written by another window reaches this one.
  connect(&ReferenceCoeffsNotice::instance(), &ReferenceCoeffsNotice::written, this,
          &TDataloggerWindow::referenceFileWritten);
}

void TDataloggerWindow::retranslate() {
  // Five tabs with captions 17 to 21, the same order as in buildPages.
  for (int page = 0; page < 5; ++page) pages_->setTabText(page, captionText(17 + page));
  table_->retranslate();
  lastLogged_->retranslate();
  testParameters_->retranslate();
  unitsPage_->retranslate();
  showState();
}

void TDataloggerWindow::placeInFrame() {
  // Acts only when the window sits in a QMdiSubWindow that belongs to an area.
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!frame || !frame->mdiArea()) return;
  // The whole area above the strip of minimised windows (a minimised link receiver there would
  // cover Start and Pause).
  QSize room = frame->mdiArea()->viewport()->size();
  // Only visible, minimised other windows count. With a viewport of 800 x 560 and a minimised
  // window at y 530, the frame becomes 800 x 530 at the origin.
  for (QMdiSubWindow* other : frame->mdiArea()->subWindowList())
    if (other != frame && other->isVisible() && other->isMinimized()) room.setHeight(std::min(room.height(), other->y()));
  frame->setGeometry(QRect(QPoint(0, 0), room));
}

QString TDataloggerWindow::barText(const QString& name) const {
  const auto it = bar_.find(name);
  // An unknown name gives an empty text.
  return it == bar_.end() ? QString() : it->second->text();
}

void TDataloggerWindow::showStatus(const QString& text) {
  // Does nothing without a form, and skips setting a text that is already shown.
  if (form_ && form_->statusText() != text) form_->setStatusText(text);
}

// ---------------------------------------------------------------------------------------------
// Main window hooks.

// The parked source logged on after "Test Complete" is logging too: Clear All or a new interface
// asks before it stops.
bool TDataloggerWindow::loggingRunning() const { return datalogger_->scansRunning(); }

// True only when logging runs and the datalogger is in test mode.
bool TDataloggerWindow::testRunning() const { return datalogger_->isLoggingRunning() && datalogger_->testMode(); }

QString TDataloggerWindow::exitNotice() const { return latin1(datalogger_->pointInProgressText()); }

void TDataloggerWindow::prepareFirstShow() {
  retranslate();
  placeInFrame();
  // The first showing opens on Test Setup, at its Test Parameters page.
  pages_->setCurrentWidget(setupPages_);
  setupPages_->setCurrentWidget(testParameters_);
  if (appState().TipsOn) setTipsShown(true);
}

void TDataloggerWindow::showHandler() {
  placeInFrame();
  showState();
}

void TDataloggerWindow::setTipsShown(bool on) {
  // Switching tips off removes them all; switching on adds them to the existing set of balloon
  // tips.
  if (!on) {
    RemoveBalloonTips(this);
    return;
  }
  BalloonTips& tips = CreateBalloonTips(this);
  const auto tip = [&](QWidget* control, int n) {
    tips.AddBalloonTip(control, kInformationIcon, kTipTitle, latin1(BalloonTip(n)));
  };
  tip(lastLogged_->lastScanTable(), 8);
  tip(table_, 9);
  trend_->addBalloonTips(tips);  // 10, 11, 12
  // Start, Pause and Stop share tip 13.
  for (QWidget* control : {static_cast<QWidget*>(start_), static_cast<QWidget*>(pause_), static_cast<QWidget*>(stop_)})
    tip(control, 13);
  // This tip is tied to the Current Data tab rather than a whole control.
  tips.AddBalloonTip(pages_, kCurrentData, kInformationIcon, kTipTitle, latin1(BalloonTip(14)));
  tip(testParameters_->pointsSlider(), 15);
  tip(testParameters_->spreadField(), 16);
  tip(testParameters_->offsetField(), 17);
  tip(testParameters_->stabilitySpin(), 18);
  tip(testParameters_->parkingField(), 19);
  tip(testParameters_->setpointGrid(), 20);
  tip(testParameters_->recordSpin(), 21);
  tip(lastLogged_->runData(), 22);
  tip(testParameters_->intervalList(), 23);
  tip(unitsPage_->table(), 24);
  tip(referencePage_->serialField(), 25);
  tip(lastLogged_->dataFiles(), 26);
  tip(referencePage_->typeList(), 27);
  tip(referencePage_->optionButton(ReferenceOption::Thermocouple), 28);
  tip(referencePage_->unitsList(), 29);
  tip(referencePage_->optionButton(ReferenceOption::CurveFit), 30);
}

// ---------------------------------------------------------------------------------------------

// The set-up a closing datalogger leaves with the main window for the next one (loading an
// interface closes the datalogger and the next is made over the new device windows).
class KeptSetupHolder final : public QObject {
 public:
  // The object name is the key keptSetupHolder looks up.
  explicit KeptSetupHolder(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("KeptTestSetup")); }
  KeptTestSetup setup;
  // The memo is kept as the page holds it, apart from the datalogger's byte copy.
  QString testMemo;  // as typed (the page keeps more than Latin-1 can)
};

namespace {
// Looks only among direct children of the main window's host widget. The holder is parented there,
// so it outlives the closing datalogger. With no form or host widget, nothing is kept or adopted.
KeptSetupHolder* keptSetupHolder(MainFormHost* form, bool create) {
  QWidget* host = form ? form->hostWidget() : nullptr;
  if (!host) return nullptr;
  auto* holder = dynamic_cast<KeptSetupHolder*>(
      host->findChild<QObject*>(QStringLiteral("KeptTestSetup"), Qt::FindDirectChildrenOnly));
  // With create set, a missing holder is made; an existing one is reused and overwritten by
  // keepSetup.
  if (!holder && create) holder = new KeptSetupHolder(host);
  return holder;
}
}  // namespace

void TDataloggerWindow::keepSetup() {
  KeptSetupHolder* holder = keptSetupHolder(form_, true);
  if (!holder) return;
  // What is on the pages now, typed or not, is the set-up.
  datalogger_->setSettings(testParameters_->settings());
  pushUnits();
  holder->setup = datalogger_->keptSetup();
  holder->testMemo = unitsPage_->testMemo();
}

bool TDataloggerWindow::adoptKeptSetup() {
  KeptSetupHolder* holder = keptSetupHolder(form_, false);
  if (!holder) return false;
  datalogger_->adoptSetup(holder->setup);
  unitsPage_->showNotes(datalogger_->testComments(), holder->testMemo);
  // Deleted once adopted, so a kept set-up is taken over by at most one window.
  delete holder;
  // Told once the new device windows have given their rows (after the window is shown).
  QTimer::singleShot(0, this, [this] {
    RefreshChannelTable();
    const std::string lost = datalogger_->lostChoicesText();
    if (lost.empty()) return;
    // A row whose device is there but has not started yet is not lost: the status panel says what
    // it waits for, and the choice comes back by itself.
    if (!datalogger_->choiceDeviceGone()) {
      showStatus(latin1(lost));
      return;
    }
    pages_->setCurrentWidget(table_);
    messageBoxes().information(this, latin1(lost));
  });
  return true;
}

void TDataloggerWindow::closeEvent(QCloseEvent* event) {
  // The set-up is kept before stopping, so it holds exactly what the pages showed.
  keepSetup();
  // Everything logged so far is already in the files; Stop makes the next Start ask afresh.
  if (datalogger_->state() != Datalogger::State::Off) datalogger_->stop();
  timer_->stop();
  event->accept();
}

}  // namespace vantrel
