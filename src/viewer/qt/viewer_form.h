#pragma once
// The data viewer window ("Data Viewer"): one temperature-data file at a time, a summary row and
// a tab per test point, and the recorded readings of the chosen test point. The datalogger tells
// it through ReloadIfShowing (datalogger/viewer_reload.h) when it has appended to a file.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "base/qt/main_form_host.h"
#include "viewer/ctd_file.h"
#include "viewer/test_point_outcome.h"

class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vantrel {

class RecordTabs;
class MainFormHost;
class TestPointPlotView;

struct ViewerFormOptions {
  // Asks for the file to open, starting in `folder`; an empty answer cancels. Empty: the "Open
  // Temperature Data File" dialog.
  std::function<QString(const QString& folder)> chooseFile;
  // Asks where to save an export or the plot, given the dialog's title and a suggested name; an
  // empty answer cancels. Empty: a save dialog.
  std::function<QString(const QString& title, const QString& suggested)> chooseSaveFile;
};

class TViewerForm : public QWidget, public MainFormChild, public ViewerCommands {
  Q_OBJECT
 public:
  static constexpr int kRows = 21;  // heading row and 20 data rows in both grids

  // `form` places the window in its client area; it may be null (the window is then not placed).
  explicit TViewerForm(MainFormHost* form, ViewerFormOptions options = {});
  ~TViewerForm() override;

  // The open command: asks for a file, starting in the data folder the datalogger writes to, and
  // loads it.
  void OpenFile();
  // Where the open dialog starts: the folder last chosen in "Select Data Folder", else the
  // program's folder.
  static QString openFolder();
  // Shows the name and loads the file: summaries, one tab per test point, the first test point's
  // readings. A file that cannot be read is reported in a message box and leaves the grids empty;
  // a damaged one shows its whole records and says what was left out.
  void LoadFile(const QString& fileName);
  // Loads the file again when it is the one shown, keeping the chosen test point.
  void ReloadIfShowing(const std::string& fileName);

  QString currentFileName() const;
  const CtdFile& file() const { return file_; }

  QTableWidget* readingsGrid() const { return readings_; }
  QTableWidget* summaryGrid() const { return summary_; }
  RecordTabs* recordTabs() const { return tabs_; }
  QTabWidget* pages() const { return pages_; }
  QPushButton* openButton() const { return open_; }
  QLabel* topLeftValue() const { return topLeft_; }
  QLabel* bottomRightValue() const { return bottomRight_; }
  QLabel* averageValue() const { return average_; }
  QLabel* problemText() const { return problem_; }
  QGroupBox* averageBox() const { return averageBox_; }

  // Shows the readings and the plot of the chosen tab's test point.
  void showReadings();

  // "Export CSV...": the open file as CSV, as `vantrel-cli ctd --csv` writes it. "Export test
  // point...": the chosen test point's entries in the same CSV. "Save plot...": the chosen test
  // point's plot as PNG. Each asks for the name and, once written, says where under the buttons
  // and in the main window's status panel; a file that cannot be written is reported in a
  // message box. True when a file was written.
  bool ExportCsv();
  bool ExportTestPoint();
  bool SavePlot();
  QPushButton* exportCsvButton() const { return exportCsv_; }
  QPushButton* exportTestPointButton() const { return exportPoint_; }
  QPushButton* savePlotButton() const { return savePlot_; }
  // What the last export wrote, and where.
  QLabel* writtenNote() const { return written_; }
  // The "Calibration" menu of the commands other modules registered on the open file
  // (viewer_file_actions.h); null when none was registered before the window was made.
  QPushButton* fileCommandsButton() const { return fileCommands_; }
  TestPointPlotView* plotView() const { return plot_; }
  // Corners and average of the left column of the readings grid's selection.
  void updateSelectionAverage();

  // MainFormChild
  void prepareFirstShow() override;
  void setTipsShown(bool on) override;
  // ViewerCommands
  void openResultFile() override { OpenFile(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildRunDataPage(QWidget* page);
  void buildResultsPage(QWidget* page);
  void fillHeadings();
  void clearContent();
  void load(const QString& fileName, bool reportProblems, int keepTab);
  void placeSelf();
  // Export commands
  void buildExportButtons(QLayout* bar);
  std::optional<ChannelRecord> chosenRecord() const;
  void showChosenPlot(const std::optional<ChannelRecord>& record);
  QString askSaveName(const QString& title, const QString& filter, const QString& suffix, const QString& suggested);
  QString suggestedName(const QString& ending) const;
  bool writeExport(const QString& fileName, const std::string& bytes);
  void tellWritten(const QString& what, const QString& fileName);
  void styleSummaryRow(int row, std::optional<PointOutcome> outcome);
  void warnNotWritten(const std::string& error);

  MainFormHost* form_;
  ViewerFormOptions options_;
  int reloadListener_ = 0;
  QString fileName_;
  CtdFile file_;

  QTabWidget* pages_ = nullptr;
  QTableWidget* readings_ = nullptr;
  QTableWidget* summary_ = nullptr;
  RecordTabs* tabs_ = nullptr;
  QGroupBox* averageBox_ = nullptr;
  QLabel* topLeft_ = nullptr;
  QLabel* bottomRight_ = nullptr;
  QLabel* average_ = nullptr;
  QPushButton* open_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QLabel* problem_ = nullptr;
  QPushButton* exportCsv_ = nullptr;
  QPushButton* exportPoint_ = nullptr;
  QPushButton* savePlot_ = nullptr;
  QLabel* written_ = nullptr;
  QPushButton* fileCommands_ = nullptr;
  TestPointPlotView* plot_ = nullptr;
};

// The main window's factory for the "Data Viewer" child.
QWidget* createViewerForm(MainFormHost& form);

}  // namespace vantrel
