/*
 * The data viewer window. One page holds the readings grid, the plot and the strip of test-point
 * tabs; the other holds the summary grid; a bar holds open, export, plot-saving and optional
 * calibration buttons. load() opens a CtdFile, which reads only the summaries, and fills the
 * summary rows and the tab captions from them. showReadings() then reads the chosen record from
 * disk again for the grid and the plot, and every tab change repeats only that step. A reload
 * listener runs load() again, keeping the tab, when the shown file is reported changed. options_
 * may replace both file dialogs.
 */
#include "viewer/qt/viewer_form.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "base/app_state.h"
#include "base/file_io.h"
#include "base/qt/balloon_tips.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "base/text_tables.h"
#include "datalogger/data_folder.h"
#include "datalogger/viewer_reload.h"
#include "viewer/ctd_text.h"
#include "viewer/qt/record_tabs.h"
#include "viewer/qt/test_point_plot_painter.h"
#include "viewer/qt/test_point_plot_view.h"
#include "viewer/qt/viewer_file_actions.h"
#include "viewer/readings.h"

namespace vantrel {

namespace {

// Record texts are Latin-1, so each byte maps to one code point with no decoding failure.
QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Caption numbers of the readings grid's columns 1 to 7 and of the summary grid's columns 1 to 3.
constexpr int kReadingHeadings[] = {47, 48, 49, 50, 51, 52, 53};
// Summary columns 1 to 3 hold the channel mean, reference mean and set-point, as load() fills
// them. Columns 2 and 3 reuse two of the readings grid's caption numbers.
constexpr int kSummaryHeadings[] = {54, 49, 51};

const QColor kNavy(0, 0, 128);
// The means of a point that is no calibration result are kept for the record, greyed out.
const QColor kNotAResult(128, 128, 128);

// Every failed outcome shares one red. Any outcome not listed here is painted black.
QColor outcomeColour(PointOutcome outcome) {
  switch (outcome) {
    case PointOutcome::Passed: return {0, 120, 0};
    case PointOutcome::Skipped: return {170, 90, 0};
    case PointOutcome::FailedSpread:
    case PointOutcome::FailedOffset:
    case PointOutcome::FailedSpreadAndOffset: return {200, 0, 0};
    default: return Qt::black;
  }
}

// A grid whose row 0 and column 0 are headings, as the viewer's grids are laid out.
QTableWidget* makeGrid(int columns, QWidget* parent) {
  // Both grids have a fixed kRows rows whatever the file holds; load() and showReadings() drop
  // anything beyond the last row.
  auto* grid = new QTableWidget(TViewerForm::kRows, columns, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Heading cells take the button colour and are enabled but not selectable, so a selection covers
  // only data cells.
  const QBrush headingColour = grid->palette().button();
  for (int row = 0; row < TViewerForm::kRows; ++row)
    for (int column = 0; column < columns; ++column) {
      auto* item = new QTableWidgetItem;
      if (row == 0 || column == 0) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(headingColour);
      } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      // Row 1 is bold navy; styleSummaryRow gives row 1 its navy back whenever it resets a row.
      if (row == 1) {
        QFont bold = grid->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setForeground(kNavy);
      } else if (row > 1) {
        item->setForeground(Qt::black);
      }
      grid->setItem(row, column, item);
    }
  return grid;
}

// Clears the text of every row below the headings, column 0 included. Fonts and colours stay as
// they were.
void clearData(QTableWidget* grid) {
  for (int row = 1; row < grid->rowCount(); ++row)
    for (int column = 0; column < grid->columnCount(); ++column) grid->item(row, column)->setText(QString());
}

// A label that shows a value, not a caption the translation files rename.
QLabel* valueLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  setComponentClassName(label, QString());
  return label;
}

// Converts to the file system's local encoding for the std and CtdFile calls, which take byte
// strings.
std::string localName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// Equal strings short-cut the disk check. Otherwise any error, such as a missing file, counts as a
// different file.
bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

// The grids exist before fillHeadings writes into them. The calibration menu is built from the
// commands registered at this moment, so later registrations do not reach this window. The reload
// listener comes last, once every widget it touches exists.
TViewerForm::TViewerForm(MainFormHost* form, ViewerFormOptions options) : form_(form), options_(std::move(options)) {
  setWindowTitle(QStringLiteral("Data Viewer"));
  setWindowClassName(this, QStringLiteral("TViewerForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);

  pages_ = new QTabWidget(this);
  auto* runData = new QWidget;
  auto* results = new QWidget;
  pages_->addTab(runData, QStringLiteral("Run Data"));
  pages_->addTab(results, QStringLiteral("Results"));
  buildRunDataPage(runData);
  buildResultsPage(results);
  layout->addWidget(pages_, 1);

  auto* bar = new QHBoxLayout;
  open_ = new QPushButton(QStringLiteral("Open"), this);
  connect(open_, &QPushButton::clicked, this, &TViewerForm::OpenFile);
  bar->addWidget(open_);
  bar->addWidget(new QLabel(QStringLiteral("Current File:"), this));
  fileLabel_ = valueLabel(this);
  bar->addWidget(fileLabel_, 1);
  buildExportButtons(bar);
  layout->addLayout(bar);
  problem_ = valueLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
  // The problem label stays hidden until load() finds a problem.
  problem_->hide();
  layout->addWidget(problem_);
  written_ = valueLabel(this);
  written_->setObjectName(QStringLiteral("WrittenNote"));
  written_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  written_->hide();
  layout->addWidget(written_);

  fillHeadings();
  reloadListener_ = addReloadListener([this](const std::string& fileName) { ReloadIfShowing(fileName); });
}

// Removing the listener ensures the callback, which captures this, is never run for a destroyed
// window.
TViewerForm::~TViewerForm() { removeReloadListener(reloadListener_); }

void TViewerForm::buildRunDataPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  readings_ = makeGrid(kReadingsColumns, page);
  readings_->setObjectName(QStringLiteral("ReadingsGrid"));
  readings_->setMouseTracking(true);
  readings_->viewport()->setMouseTracking(true);
  // Mouse moves over the viewport reach eventFilter, which keeps the average current while a
  // selection is being dragged.
  readings_->viewport()->installEventFilter(this);
  connect(readings_, &QTableWidget::itemSelectionChanged, this, &TViewerForm::updateSelectionAverage);
  // The plot of the chosen test point beside its readings.
  auto* split = new QSplitter(Qt::Horizontal, page);
  split->addWidget(readings_);
  plot_ = new TestPointPlotView(split);
  split->addWidget(plot_);
  layout->addWidget(split, 1);

  tabs_ = new RecordTabs(page);
  tabs_->setObjectName(QStringLiteral("TestPointTabs"));
  // setTabs does not emit currentChanged, so load() calls showReadings itself; only a user's or
  // setCurrentIndex's choice arrives here.
  connect(tabs_, &RecordTabs::currentChanged, this, [this] { showReadings(); });
  layout->addWidget(tabs_);

  averageBox_ = new QGroupBox(page);
  auto* box = new QGridLayout(averageBox_);
  topLeft_ = valueLabel(averageBox_);
  bottomRight_ = valueLabel(averageBox_);
  average_ = valueLabel(averageBox_);
  box->addWidget(new QLabel(QStringLiteral("Top Left:"), averageBox_), 0, 0);
  box->addWidget(topLeft_, 0, 1);
  box->addWidget(new QLabel(QStringLiteral("Bottom Right:"), averageBox_), 0, 2);
  box->addWidget(bottomRight_, 0, 3);
  box->addWidget(new QLabel(QStringLiteral("Average:"), averageBox_), 0, 4);
  box->addWidget(average_, 0, 5);
  box->setColumnStretch(5, 1);
  layout->addWidget(averageBox_);
}

void TViewerForm::buildResultsPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  summary_ = makeGrid(5, page);
  summary_->setObjectName(QStringLiteral("Result Summary Grid"));
  summary_->setSelectionBehavior(QAbstractItemView::SelectRows);
  summary_->horizontalHeader()->setStretchLastSection(true);  // the result is read whole
  layout->addWidget(summary_);
}

void TViewerForm::fillHeadings() {
  // Row 0 columns 1 to 7 get captions; column 0 of row 0 stays blank.
  for (int i = 0; i < 7; ++i) readings_->item(0, i + 1)->setText(latin1(Caption(kReadingHeadings[i])));
  for (int i = 0; i < 3; ++i) summary_->item(0, i + 1)->setText(latin1(Caption(kSummaryHeadings[i])));
  summary_->item(0, 4)->setText(QStringLiteral("Result"));
}

// A point that is no calibration result keeps its means on show, greyed and in italics, and says
// so in its result cell; the result cell of any point is coloured by its outcome.
void TViewerForm::styleSummaryRow(int row, std::optional<PointOutcome> outcome) {
  // With no outcome, nothing is italic or grey and the result cell gets the ordinary row colour.
  // clearContent relies on this to undo a previous file's styling.
  const bool notAResult = outcome == PointOutcome::Skipped;
  for (int column = 1; column < summary_->columnCount(); ++column) {
    QTableWidgetItem* item = summary_->item(row, column);
    const bool result = column == summary_->columnCount() - 1;
    QFont font = item->font();
    font.setItalic(notAResult && !result);
    item->setFont(font);
    // A skipped point's result cell still takes its outcome colour, while its means turn grey.
    if (result && outcome)
      item->setForeground(outcomeColour(*outcome));
    else
      item->setForeground(notAResult ? kNotAResult : row == 1 ? kNavy : QColor(Qt::black));
  }
}

void TViewerForm::placeSelf() {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Only a window framed in an MDI area of a host is placed. It then spans the area's width less 4
  // pixels and takes the host's child height.
  if (!form_ || !frame || !frame->mdiArea()) return;
  frame->setGeometry(0, 0, frame->mdiArea()->width() - 4, form_->childClientHeight());
}

void TViewerForm::prepareFirstShow() {
  placeSelf();
  setTipsShown(appState().TipsOn);
}

void TViewerForm::setTipsShown(bool on) {
  // Turning tips off removes them; turning them on attaches one tip to each of the five controls
  // below.
  if (!on) return RemoveBalloonTips(this);
  BalloonTips& tips = CreateBalloonTips(this);
  const std::string title = "Information";
  tips.AddBalloonTip(open_, kInformationIcon, title, BalloonTip(3));
  tips.AddBalloonTip(averageBox_, kInformationIcon, title, BalloonTip(4));
  tips.AddBalloonTip(readings_, kInformationIcon, title, BalloonTip(5));
  tips.AddBalloonTip(summary_, kInformationIcon, title, BalloonTip(6));
  tips.AddBalloonTip(tabs_, kInformationIcon, title, BalloonTip(7));
}

QString TViewerForm::openFolder() {
  // The data folder's path arrives in the local 8-bit encoding.
  const std::string folder = DataFolder().currentFolder();
  return QString::fromLocal8Bit(folder.data(), static_cast<qsizetype>(folder.size()));
}

void TViewerForm::OpenFile() {
  QString chosen;
  const QString folder = openFolder();
  // A replacement chooser gets the start folder and answers with a name, or an empty string for
  // none.
  if (options_.chooseFile) {
    chosen = options_.chooseFile(folder);
  } else {
    QFileDialog dialog(this, QStringLiteral("Open Temperature Data File"), folder);
    dialog.setNameFilter(QStringLiteral("Tevra Temperature Data (*.ctd)"));
    dialog.setDefaultSuffix(QStringLiteral("ctd"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an accepted dialog with at least one selected file gives a name; a cancel leaves
    // `chosen` empty and nothing is loaded.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().first();
  }
  if (!chosen.isEmpty()) LoadFile(chosen);
}

// An open chosen by the user reports problems in a message box and starts at the first test point.
void TViewerForm::LoadFile(const QString& fileName) { load(fileName, true, 0); }

void TViewerForm::ReloadIfShowing(const std::string& fileName) {
  // Windows that show nothing or another file ignore the report. Otherwise the current tab is
  // kept; load() falls back to tab 0 when it is -1 or the file now has fewer points.
  if (fileName_.isEmpty() || !sameFile(localName(fileName_), fileName)) return;
  load(fileName_, false, tabs_->currentIndex());
}

QString TViewerForm::currentFileName() const { return fileName_; }

void TViewerForm::clearContent() {
  clearData(readings_);
  clearData(summary_);
  // Restyling with no outcome removes the previous file's italics, grey text and result colours.
  for (int row = 1; row < kRows; ++row) styleSummaryRow(row, std::nullopt);
  tabs_->clear();
  topLeft_->clear();
  bottomRight_->clear();
  average_->clear();
}

// An explicit open reports problems in a message box; a reload asked for by the datalogger, which
// may come in the middle of its cycle, shows them under the grids only.
void TViewerForm::load(const QString& fileName, bool reportProblems, int keepTab) {
  // The name is kept and shown even when opening fails, so the problem line and a later reload
  // refer to it.
  fileName_ = fileName;
  fileLabel_->setText(fileName);
  clearContent();
  file_ = CtdFile::open(localName(fileName));

  const auto& summaries = file_.summaries();
  QStringList captions;
  captions.reserve(static_cast<qsizetype>(summaries.size()));
  for (std::size_t k = 0; k < summaries.size(); ++k) {
    const TestPointSummary& point = summaries[k];
    // The outcome comes from the summary fields alone, so the captions and result cells need no
    // full record read.
    const PointOutcome outcome = pointOutcome(point.status, point.spreadOk, point.offsetOk);
    // A skipped point's tab says so: its set-point alone would pass for a result.
    captions.append(latin1(point.setpoint) +
                    (outcome == PointOutcome::Skipped ? QStringLiteral("  (Skipped)") : QString()));
    const int row = static_cast<int>(k) + 1;
    // continue rather than break, so every point still gets a tab caption after the grid is full.
    if (row >= kRows) continue;  // the summary grid shows the first 20 test points
    summary_->item(row, 1)->setText(latin1(point.channelMean));
    summary_->item(row, 2)->setText(latin1(point.referenceMean));
    summary_->item(row, 3)->setText(latin1(point.setpoint));
    summary_->item(row, 4)->setText(QString::fromStdString(outcomeText(outcome)));
    styleSummaryRow(row, outcome);
  }
  // An out-of-range keepTab becomes 0, which setTabs ignores when there are no captions.
  tabs_->setTabs(captions, keepTab >= 0 && keepTab < captions.size() ? keepTab : 0);

  const QString problem = latin1(file_.problem());
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  // A reload only shows the problem line; an explicit open also raises a box.
  if (!problem.isEmpty() && reportProblems) messageBoxes().warning(this, problem);
  // Runs after setTabs, because it reads whichever tab setTabs chose.
  showReadings();
}

void TViewerForm::showReadings() {
  // Clearing first ensures a record with fewer entries leaves no rows from the one shown before.
  clearData(readings_);
  // The record is read from disk on every call. It is nothing when no tab is chosen or the read
  // fails; the plot then shows an empty area and the point buttons are disabled.
  const auto record = chosenRecord();
  showChosenPlot(record);
  if (!record) return;
  const auto rows = readingRows(*record);
  // Rows past the grid's last row are dropped, and only columns 1 onward are copied from each row.
  for (std::size_t r = 0; r < rows.size() && static_cast<int>(r) + 1 < kRows; ++r)
    for (int column = 1; column < kReadingsColumns; ++column)
      readings_->item(static_cast<int>(r) + 1, column)->setText(latin1(rows[r][column]));
  // Columns as wide as their texts: the status column ("skipped") stays in view beside the plot.
  readings_->resizeColumnsToContents();
  // Column 0 is the blank heading column, kept narrow after resizing to contents.
  readings_->setColumnWidth(0, 12);
}

void TViewerForm::updateSelectionAverage() {
  const auto ranges = readings_->selectedRanges();
  // With nothing selected, the three labels keep their last values.
  if (ranges.isEmpty()) return;
  const QTableWidgetSelectionRange& range = ranges.first();
  // Only the left column of the first selected range is averaged, from its top row to its bottom
  // row. The cell texts go back to Latin-1 bytes, as the record holds them.
  const int left = range.leftColumn();
  topLeft_->setText(latin1(cornerText(left, range.topRow())));
  bottomRight_->setText(latin1(cornerText(left, range.bottomRow())));
  std::vector<std::string> cells;
  for (int row = range.topRow(); row <= range.bottomRow(); ++row)
    if (const QTableWidgetItem* item = readings_->item(row, left)) cells.push_back(item->text().toLatin1().toStdString());
  average_->setText(latin1(averageOfCells(cells).text()));
}

bool TViewerForm::eventFilter(QObject* watched, QEvent* event) {
  // Passes the event on, so the viewport still handles every mouse move.
  if (watched == readings_->viewport() && event->type() == QEvent::MouseMove) updateSelectionAverage();
  return QWidget::eventFilter(watched, event);
}

// --- Export commands -------------------------------------------------------------------------

void TViewerForm::buildExportButtons(QLayout* bar) {
  exportCsv_ = new QPushButton(QStringLiteral("Export CSV..."), this);
  exportPoint_ = new QPushButton(QStringLiteral("Export test point..."), this);
  savePlot_ = new QPushButton(QStringLiteral("Save plot..."), this);
  for (QPushButton* button : {exportCsv_, exportPoint_, savePlot_}) {
    // Each stays disabled until showChosenPlot finds a file or a record to act on.
    button->setEnabled(false);
    bar->addWidget(button);
  }
  connect(exportCsv_, &QPushButton::clicked, this, &TViewerForm::ExportCsv);
  connect(exportPoint_, &QPushButton::clicked, this, &TViewerForm::ExportTestPoint);
  connect(savePlot_, &QPushButton::clicked, this, &TViewerForm::SavePlot);
  // With no registered commands there is no Calibration button, and fileCommands_ is not created;
  // showChosenPlot checks it before use.
  if (viewerFileCommands().empty()) return;
  fileCommands_ = new QPushButton(QStringLiteral("Calibration"), this);
  auto* menu = new QMenu(fileCommands_);
  for (const ViewerFileCommand& command : viewerFileCommands()) {
    // The action is captured by value, so the menu keeps working after the registered list is
    // cleared or replaced.
    const ViewerFileAction run = command.run;
    connect(menu->addAction(command.caption), &QAction::triggered, this, [this, run] {
      // The command receives the file name as shown, and only while a file is open.
      if (!fileName_.isEmpty()) run(this, fileName_);
    });
  }
  fileCommands_->setMenu(menu);
  fileCommands_->setEnabled(false);
  bar->addWidget(fileCommands_);
}

std::optional<ChannelRecord> TViewerForm::chosenRecord() const {
  const int index = tabs_->currentIndex();
  if (index < 0) return std::nullopt;
  // Reading may fail when the file has changed or gone since opening, which gives nothing.
  return file_.record(static_cast<std::size_t>(index));
}

void TViewerForm::showChosenPlot(const std::optional<ChannelRecord>& record) {
  // Tabs count from 0 and plot points from 1; with no tab chosen this passes 0 along with no
  // record.
  plot_->showTestPoint(record, tabs_->currentIndex() + 1);
  // The whole-file CSV needs only a readable file, while point export and plot saving need the
  // chosen record to have been read.
  exportCsv_->setEnabled(file_.readable() && !fileName_.isEmpty());
  exportPoint_->setEnabled(record.has_value());
  savePlot_->setEnabled(record.has_value());
  if (fileCommands_) fileCommands_->setEnabled(file_.readable() && !fileName_.isEmpty());
}

QString TViewerForm::askSaveName(const QString& title, const QString& filter, const QString& suffix,
                                 const QString& suggested) {
  // A replacement chooser receives only the title and suggested name; the filter and suffix apply
  // to the dialog alone.
  if (options_.chooseSaveFile) return options_.chooseSaveFile(title, suggested);
  QFileDialog dialog(this, title, suggested);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

// Beside the open file, named after it: "run-1-PRT-1.ctd" suggests "run-1-PRT-1<ending>".
QString TViewerForm::suggestedName(const QString& ending) const {
  const QFileInfo info(fileName_);
  // completeBaseName drops only the last suffix, so "a.b.ctd" with ".csv" suggests "a.b.csv" in
  // the same folder.
  return info.dir().filePath(info.completeBaseName() + ending);
}

bool TViewerForm::writeExport(const QString& fileName, const std::string& bytes) {
  std::string error;
  // On failure the reason from writeFileAtomically is shown in a message box.
  if (writeFileAtomically(localName(fileName), bytes, &error)) return true;
  warnNotWritten(error);
  return false;
}

// A file written where the user may not have looked (a suggested name, a folder from a dialog
// opened elsewhere) is named in full.
void TViewerForm::tellWritten(const QString& what, const QString& fileName) {
  // The path is shown with the platform's separators, and the label can be selected for copying.
  const QString note = what + QStringLiteral(" to ") + QDir::toNativeSeparators(fileName);
  written_->setText(note);
  written_->show();
  if (form_) form_->setStatusText(note);
}

void TViewerForm::warnNotWritten(const std::string& error) {
  // The error text arrives in the local 8-bit encoding.
  messageBoxes().warning(this, QString::fromLocal8Bit(error.data(), static_cast<qsizetype>(error.size())));
}

bool TViewerForm::ExportCsv() {
  if (fileName_.isEmpty() || !file_.readable()) return false;
  const QString name = askSaveName(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"),
                                   QStringLiteral("csv"), suggestedName(QStringLiteral(".csv")));
  if (name.isEmpty()) return false;
  std::ostringstream csv;
  // The whole CSV is built in memory first, so the target is written in one call.
  writeCtdCsv(file_, csv);
  if (!writeExport(name, csv.str())) return false;
  tellWritten(QStringLiteral("Exported CSV"), name);
  return true;
}

bool TViewerForm::ExportTestPoint() {
  const int index = tabs_->currentIndex();
  // With no tab chosen there is nothing to export and no dialog opens.
  if (index < 0) return false;
  const QString name =
      askSaveName(QStringLiteral("Export Test Point"), QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"),
                  suggestedName(QStringLiteral(" test point %1.csv").arg(index + 1)));
  if (name.isEmpty()) return false;
  std::ostringstream csv;
  // The record is read from disk again here, so a point that can no longer be read is reported
  // instead of written.
  if (!writeTestPointCsv(file_, static_cast<std::size_t>(index), csv)) {
    messageBoxes().warning(this, latin1("cannot read test point " + std::to_string(index + 1) + " of " + file_.fileName()));
    return false;
  }
  if (!writeExport(name, csv.str())) return false;
  tellWritten(QStringLiteral("Exported test point %1").arg(index + 1), name);
  return true;
}

bool TViewerForm::SavePlot() {
  // The plot is laid out at the default saved size, not at the widget's current size.
  const auto plot = plot_->plot();
  if (!plot) return false;
  const QString name = askSaveName(QStringLiteral("Save Plot"), QStringLiteral("PNG images (*.png)"), QStringLiteral("png"),
                                   suggestedName(QStringLiteral(" test point %1.png").arg(plot_->testPoint())));
  if (name.isEmpty()) return false;
  std::string error;
  if (!saveTestPointPlot(*plot, localName(name), &error)) {
    warnNotWritten(error);
    return false;
  }
  tellWritten(QStringLiteral("Saved the plot of test point %1").arg(plot_->testPoint()), name);
  return true;
}

// The host is kept as a pointer, and the default options leave the real file dialogs in use.
QWidget* createViewerForm(MainFormHost& form) { return new TViewerForm(&form); }

}  // namespace vantrel
