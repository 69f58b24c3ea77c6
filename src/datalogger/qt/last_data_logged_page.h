#pragma once
// The "Last Data Logged" page: the "Last Scan" table (what the last scan logged), the "Run Data"
// of the current test point and the "Data Files" being written.
#include <QStringList>
#include <QTabWidget>
#include <array>
#include <string>
#include <vector>

class QListWidget;
class QTableWidget;

namespace vantrel {

class RunDataView;

class LastDataLoggedPage : public QTabWidget {
  Q_OBJECT
 public:
  static constexpr int kLastScanColumns = 6;
  using LastScanRow = std::array<std::string, kLastScanColumns>;

  explicit LastDataLoggedPage(QWidget* parent = nullptr);

  // Data rows of the "Last Scan" table (the heading row stays).
  void showLastScan(const std::vector<LastScanRow>& rows);
  void showDataFiles(const std::vector<std::string>& files);

  QTableWidget* lastScanTable() const { return lastScan_; }
  RunDataView* runData() const { return runData_; }
  QListWidget* dataFiles() const { return files_; }
  QWidget* lastScanPage() const { return widget(0); }
  QWidget* runDataPage() const { return widget(1); }
  QWidget* dataFilesPage() const { return widget(2); }
  void retranslate();

 signals:
  void mouseOverLastScan();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* lastScan_ = nullptr;
  RunDataView* runData_ = nullptr;
  QListWidget* files_ = nullptr;
};

}  // namespace vantrel
