/*
 * Turns what the datalogger holds into the window's widgets, and turns the user's run buttons and
 * channel-table clicks into datalogger calls. showState is the hub: it fills the status bar, the
 * units page and the run-state panel, asks tableFill_ and loggedDataFill_ for refills instead of
 * doing them inline, and then sets the run buttons and the scan timer. A flag makes a nested call
 * to it return at once. The logged data are redrawn only when the datalogger's logged-data version
 * differs from the one last shown. Each press handler changes the datalogger first and then calls
 * showState, and cycleTick flushes a pending rebuild before the scan.
 */
#include "datalogger/qt/datalogger_window.h"

// Showing what the datalogger holds, and the user's Start / Pause / Stop / Back / Forward and
// clicks on the channel table.

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QApplication>
#include <QSystemTrayIcon>

#include "base/app_state.h"
#include "base/qt/coalesced_refresh.h"
#include "base/qt/message_boxes.h"
#include "base/program_folder.h"
#include "datalogger/alarm_command.h"
#include "datalogger/qt/alarm_runner.h"
#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/event_log_window.h"
#include "datalogger/qt/run_state_panel.h"
#include "datalogger/qt/datalogger_trend_widget.h"
#include "datalogger/qt/last_data_logged_page.h"
#include "datalogger/qt/latin1_text.h"
#include "datalogger/qt/run_data_view.h"
#include "datalogger/qt/select_data_folder_dialog.h"
#include "datalogger/qt/test_parameters_page.h"
#include "datalogger/qt/units_under_test_page.h"

namespace vantrel {
namespace {

using datalogger_qt::bytes;
using datalogger_qt::captionText;
using datalogger_qt::latin1;
using datalogger_qt::messageText;

// The decimal-places dialog of a channel-table row.
std::optional<std::string> runRowFormatDialog(QWidget* parent, const std::string& text,
                                              const std::vector<std::string>& items, const std::string& preset) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("DecimalPlacesDialog"));
  dialog.setWindowTitle(latin1(appState().MainTitle));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(latin1(text), &dialog));
  auto* list = new QComboBox(&dialog);
  for (const std::string& item : items) list->addItem(latin1(item));
  // The preset is selected only when it is one of the items; otherwise the list stays on its first
  // item.
  if (const int i = list->findText(latin1(preset)); i >= 0) list->setCurrentIndex(i);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // exec blocks until the dialog closes; Cancel or closing the dialog gives nullopt, and OK gives
  // the chosen item back as Latin-1 bytes.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return bytes(list->currentText());
}

// Row 0 of the channel table is left out, as in every use of it in this file, so a table of 4 rows
// gives 3 labels and an empty table gives none.
QStringList labelsOf(const std::vector<ChannelTableRow>& table) {
  QStringList labels;
  for (std::size_t r = 1; r < table.size(); ++r) labels.append(latin1(table[r][0]));
  return labels;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Showing the datalogger.

// What the scans left: the "Last Scan" table, the run data and the data files. They change only
// at a scan, Start, Stop and a record write, never at a rebuild.
void TDataloggerWindow::showLoggedData() {
  const Datalogger& d = *datalogger_;
  // The version is recorded before the filling, so showState, comparing against it, asks for no
  // second refill of the same data.
  shownLoggedData_ = d.loggedDataVersion();
  const auto& lastScan = d.lastScanTable();
  // Row 0 is dropped; min(1, size) keeps an empty last-scan table from stepping begin() past
  // end(), so 5 rows show rows 1 to 4 and 0 rows show nothing.
  lastLogged_->showLastScan(std::vector<LastScanRow>(lastScan.begin() + std::min<std::size_t>(1, lastScan.size()),
                                                     lastScan.end()));
  RunDataView* runData = lastLogged_->runData();
  const auto& records = d.records();
  QStringList recordLabels;
  for (const ChannelRecord& record : records) recordLabels.append(latin1(record.channelLabel));
  QStringList tabLabels;
  for (int t = 0; t < runData->count(); ++t) tabLabels.append(runData->tabText(t));
  // Tabs are remade only when their labels differ from the records' channel labels, in order, so
  // an unchanged set of channels keeps its tabs.
  if (tabLabels != recordLabels) runData->makeTabs(recordLabels);
  runData->showRecords(records, d.ReferenceRow(), d.SetpointRow());
  lastLogged_->showDataFiles(d.dataFiles());
}

void TDataloggerWindow::showChannelTable() {
  const Datalogger& d = *datalogger_;
  const auto& table = d.channelTable();
  // The view always gets at least 2 rows, even for a table of 0 or 1 rows; rows are filled from 1,
  // columns before kDecimals from the table and column kDecimals from the row's format.
  table_->setTableRows(std::max<int>(int(table.size()), 2));
  for (int r = 1; r < int(table.size()); ++r) {
    for (int c = 0; c < ChannelTableView::kDecimals; ++c) table_->setCellText(r, c, latin1(table[r][c]));
    table_->setCellText(r, ChannelTableView::kDecimals, latin1(d.rowFormat(r)));
  }
  table_->setChosenRows(d.ReferenceRow(), d.SetpointRow());
}

void TDataloggerWindow::showState() {
  // A call made while showState is already running returns at once instead of filling everything a
  // second time.
  if (showingState_) return;
  showingState_ = true;
  const Datalogger& d = *datalogger_;

  const auto& table = d.channelTable();
  // The table cells are not filled here; tableFill_ is asked to do it.
  tableFill_->request();

  // A label is written only when its text changes; the name must be a key of bar_.
  const auto setBar = [this](const char* name, const QString& text) {
    QLabel* label = bar_.at(QString::fromLatin1(name));
    if (label->text() != text) label->setText(text);
  };
  setBar("Uncorrected Standard:", latin1(d.uncorrectedStandardText()));
  setBar("PV Mean", latin1(d.pvMeanText()));
  // An empty banner, or an empty next-scan text below, falls back to a caption text instead of
  // leaving the label blank.
  setBar("Setpoint", d.setpointBanner().empty() ? captionText(9) : latin1(d.setpointBanner()));
  setBar("Reference", d.referenceBanner().empty() ? captionText(8) : latin1(d.referenceBanner()));
  setBar("Point", latin1(d.pointBanner()));
  setBar("Next Scan Due:", d.nextScanDueText().empty() ? captionText(13) : latin1(d.nextScanDueText()));
  setBar("Time Now:", latin1(d.timeNowText()));
  setBar("Last Scan:", latin1(d.lastScanText()));
  setBar("Spread Error:", latin1(d.spreadErrorText()));
  setBar("Offset Error:", latin1(d.offsetErrorText()));
  setBar("Spread Tol", latin1(d.spreadTolText()));
  setBar("Offset Tol:", latin1(d.offsetTolText()));
  setBar("Trigger", latin1(d.triggerStatus()));
  setBar("Silent Devices", latin1(d.silentDevicesText()));
  // The line takes room only while a device does not answer.
  if (QLabel* silent = bar_.at(QStringLiteral("Silent Devices")); silent->isHidden() != d.silentDevicesText().empty())
    silent->setHidden(d.silentDevicesText().empty());

  if (d.loggedDataVersion() != shownLoggedData_) loggedDataFill_->request();

  unitsPage_->showUnits(labelsOf(table), d.unitsUnderTest());
  unitsPage_->showUnplaced(latin1(d.unplacedUnitsText()));
  // The parameters page is redrawn from the datalogger only when the manual-temperature choice
  // differs; other differences between the page and the datalogger stay on the page.
  if (testParameters_->settings().setTemperatureManually != d.settings().setTemperatureManually)
    testParameters_->showSettings(d.settings());
  showRunState();
  showButtons();
  syncTimer();
  showingState_ = false;
}

void TDataloggerWindow::showRunState() {
  const Datalogger& d = *datalogger_;
  runState_->showProgress(DescribeRun(d, clock_->now()));
  int alarms = 0;
  // The alarm count is recounted over the whole event log at every call.
  for (const RunEvent& event : d.eventLog().events()) alarms += RaisesAlarm(event.kind) ? 1 : 0;
  runState_->showAlarmCount(alarms);
  // The summary button needs more than one data file and a run-summary shower, the same test
  // openRunSummary makes before opening.
  runState_->summaryButton()->setEnabled(d.dataFiles().size() > 1 && bool(runSummaryShower()));
  // The event log window is refreshed only while it exists and is visible; with no store-file base
  // it gets an empty events file name.
  if (eventLog_ && eventLog_->isVisible())
    eventLog_->showEvents(d.eventLog(), d.StoreFileBase().empty() ? std::string() : EventsFileName(d.StoreFileBase()));
  // The summary comes up by itself when the test completes: nobody has to look for it.
  const Datalogger::State state = d.state();
  if (state != shownRunState_) {
    // Only a change from Running straight to Complete opens the summary; Paused to Complete or a
    // repeated Complete does not. The zero-delay timer runs it after showState has finished.
    const bool completed = state == Datalogger::State::Complete && shownRunState_ == Datalogger::State::Running;
    shownRunState_ = state;
    if (completed) QTimer::singleShot(0, this, [this] { openRunSummary(); });
  }
}

EventLogWindow* TDataloggerWindow::eventLogWindow() {
  if (!eventLog_) {
    // Created once, on first use, with this window as parent; the alarm command is read from its
    // file only at that moment.
    eventLog_ = new EventLogWindow(this);
    const AlarmCommandLoad load = LoadAlarmCommand();
    eventLog_->showCommand(load.command, load.problem);
    connect(eventLog_, &EventLogWindow::saveRequested, this, &TDataloggerWindow::saveAlarmCommand);
  }
  return eventLog_;
}

void TDataloggerWindow::openEventLog() {
  EventLogWindow* window = eventLogWindow();
  const Datalogger& d = *datalogger_;
  window->showEvents(d.eventLog(), d.StoreFileBase().empty() ? std::string() : EventsFileName(d.StoreFileBase()));
  window->show();
  window->raise();
  window->activateWindow();
}

void TDataloggerWindow::saveAlarmCommand() {
  const AlarmCommand command = eventLogWindow()->editedCommand();
  // SaveAlarmCommand gives nullopt on success; the window then gets an empty problem text, and
  // only then is an operator event noted, naming the program or the removal.
  const std::optional<std::string> problem = SaveAlarmCommand(command);
  eventLogWindow()->showCommandSaved(problem.value_or(""));
  if (!problem)
    datalogger_->noteEvent(EventKind::Operator, command.empty() ? "Alarm command removed"
                                                                : "Alarm command set to " + command.program);
}

void TDataloggerWindow::openRunSummary() {
  const Datalogger& d = *datalogger_;
  // Nothing opens without a shower or with fewer than 2 data files.
  if (!runSummaryShower() || d.dataFiles().size() < 2) return;
  const auto row = static_cast<std::size_t>(d.ReferenceRow());
  // The label is the row's first cell only for a row from 1 to the table's last; row 0, a row past
  // the table, or a negative row (huge once cast to size_t) gives an empty label.
  const std::string referenceLabel = row > 0 && row < d.channelTable().size() ? d.channelTable()[row][0] : std::string();
  runSummaryShower()(this, d.dataFiles(), referenceLabel);
}

// Nobody may be at the screen: the notice goes where the desktop shows it, and the alarm command
// (read afresh, so that a command saved a moment ago counts) takes it further. Neither waits.
void TDataloggerWindow::raiseAlarm(const RunEvent& event) {
  const QString title = QStringLiteral("Datalogger: ") + QString::fromLatin1(EventKindWord(event.kind).data());
  const QString text = latin1(event.text);
  // The notice goes to the options hook when one is set, else to a tray message, else to the
  // status text together with a taskbar alert.
  if (options_.notifyDesktop) {
    options_.notifyDesktop(event);
  } else if (QSystemTrayIcon::isSystemTrayAvailable()) {
    if (!tray_) {
      // The tray icon is made once, with the window's icon or, when that is empty, the
      // application's.
      tray_ = new QSystemTrayIcon(windowIcon().isNull() ? QApplication::windowIcon() : windowIcon(), this);
      tray_->setToolTip(QStringLiteral("Datalogger"));
    }
    tray_->show();
    tray_->showMessage(title, text, QSystemTrayIcon::Warning, 0);
  } else {
    if (form_) form_->setStatusText(title + QStringLiteral(" - ") + text.simplified());
    QApplication::alert(window());
  }
  // The runner is made once; each failure it reports is noted as an Alarm event in the
  // datalogger's log.
  if (!alarmRunner_)
    alarmRunner_ = new AlarmRunner([this](const std::string& failure) { datalogger_->noteEvent(EventKind::Alarm, failure); }, this);
  alarmRunner_->runFromSettings(event);
}

void TDataloggerWindow::showButtons() {
  QPushButton* down = nullptr;
  // Running, Paused and Off each check their own button; Complete checks none.
  switch (datalogger_->state()) {
    case Datalogger::State::Running: down = start_; break;
    case Datalogger::State::Paused: down = pause_; break;
    case Datalogger::State::Off: down = stop_; break;
    case Datalogger::State::Complete: break;  // all three up
  }
  if (down) {
    if (!down->isChecked()) down->setChecked(true);
    return;
  }
  // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
  // lifted while every button is cleared and then restored.
  runGroup_->setExclusive(false);
  for (QAbstractButton* button : runGroup_->buttons()) button->setChecked(false);
  runGroup_->setExclusive(true);
}

void TDataloggerWindow::syncTimer() {
  // After "Test Complete" the parked source is logged on until Stop.
  const bool run = datalogger_->scansRunning() && !appState().ClosingFlag;
  // The timer is started or stopped only when its state has to change; a closing application
  // always stops it.
  if (run && !timer_->isActive()) timer_->start();
  if (!run && timer_->isActive()) timer_->stop();
}

// ---------------------------------------------------------------------------------------------
// The user's actions.

std::optional<DataFolderChoice> TDataloggerWindow::chooseDataFolder() {
  // The options hook replaces the dialog when set; the dialog is made once and reused, so its
  // state carries over from one choice to the next.
  if (options_.chooseDataFolder) return options_.chooseDataFolder();
  if (!folderDialog_) folderDialog_ = new SelectDataFolderDialog(this);
  if (!folderDialog_->choose()) return std::nullopt;
  const DataFolder& state = folderDialog_->state();
  return DataFolderChoice{state.currentFolder(), state.dataBlockName(), state.comparisonFileWanted()};
}

void TDataloggerWindow::pressStart() {
  // A Start press while logging already runs changes nothing in the datalogger; showButtons puts
  // the buttons back to match the running state.
  if (datalogger_->isLoggingRunning()) {
    showButtons();
    return;
  }
  // Everything typed so far goes with the test.
  datalogger_->setSettings(testParameters_->settings());
  pushUnits();
  pushReference();
  if (!start_->isChecked()) start_->setChecked(true);
  datalogger_->start();
  showState();
}

void TDataloggerWindow::pressPause() {
  datalogger_->pause();
  showState();
}

void TDataloggerWindow::pressStop() {
  datalogger_->stop();
  showState();
}

void TDataloggerWindow::pressBack() {
  datalogger_->requestBack();
  showState();
}

void TDataloggerWindow::pressForward() {
  datalogger_->requestForward();
  showState();
}

void TDataloggerWindow::cycleTick() {
  // Once the application is closing, no scan is taken and nothing is redrawn.
  if (appState().ClosingFlag) return;
  // The scan takes the readings that have arrived since the last rebuild.
  rebuildSoon_->flush();
  datalogger_->tick();
  // showState after the tick shows the scan's result and, through syncTimer, keeps or stops the
  // timer.
  showState();
}

void TDataloggerWindow::releaseTableCell(int row, int column, Qt::MouseButton button) {
  // Only left and right clicks count; a right click reaches clickCell as true.
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  const Datalogger::CellClick click = datalogger_->clickCell(row, column, button == Qt::RightButton);
  if (click == Datalogger::CellClick::OpenDecimalDialog) {
    const std::string text = datalogger_->decimalDialogText(row);
    const std::string preset = datalogger_->rowFormat(row);
    // The options hook, when set, replaces the modal dialog; both get the row's dialog text, the
    // decimal choices and the row's current format as preset, and a cancel leaves the format
    // unchanged.
    const std::optional<std::string> chosen =
        options_.chooseRowFormat ? options_.chooseRowFormat(text, RowDecimalChoices(), preset)
                                 : runRowFormatDialog(this, text, RowDecimalChoices(), preset);
    if (chosen) datalogger_->setRowFormat(row, *chosen);
  }
  // The banners and the reference correction follow the new choice at once.
  if (click != Datalogger::CellClick::Nothing) RefreshChannelTable();
  else showState();
}

}  // namespace vantrel
