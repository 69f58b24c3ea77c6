#pragma once
// The window every instrument lives in: title and port panels, the Interface / Remove / Start /
// Graph buttons, the communications page, the channel grid, the trend graph and, where the
// instrument has one, its settings page. A thin view over a DeviceEngine.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "devices/framework/graph_range.h"
#include "devices/framework/qt/engine_driver.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QPlainTextEdit;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QTableWidget;

namespace vantrel {

class ChannelGrid;
class CoalescedRefresh;
class TrendGraphWidget;
struct GraphScale;

class DeviceWindow : public QWidget {
  Q_OBJECT
 public:
  // `port` is for tests; windows normally own a QSerialPort.
  DeviceWindow(std::unique_ptr<Instrument> instrument, const QString& windowClass, const QString& caption,
               const QString& portName, int deviceNumber, QWidget* parent = nullptr, SerialPort* port = nullptr);
  ~DeviceWindow() override;

  // Every live device window, in creation order.
  static const QList<DeviceWindow*>& all();
  // The window with exactly this caption, or nullptr.
  static DeviceWindow* findByCaption(const QString& caption);

  DeviceEngine& engine() { return driver_->engine(); }
  const DeviceEngine& engine() const { return driver_->engine(); }
  const QString& caption() const { return caption_; }
  const QString& portName() const { return portName_; }
  const QString& windowClass() const { return windowClass_; }
  int deviceNumber() const { return deviceNumber_; }

  // The "Start" button: opens the port and polls; failures are reported as the window does.
  void pressStart();
  // The "Remove" button: asks, then closes.
  void pressRemove();
  // No good reply for the engine's silence limit, or its lost port is being reopened: the
  // datalogger names such devices. silenceChanged() tells when this flips.
  bool silent() const { return engine().silent(); }
  // Channel rows as the datalogger reads them.
  const std::vector<ChannelRow>& channelRows() const { return engine().rows(); }
  // Page switching: 0 comms, 1 channel data, 2 graph, 3 settings.
  void showPage(int page);
  int currentPage() const;
  // An instrument's own page (a thermometer's "Boxes" page) with a button that shows it. Returns
  // the page's index for showPage.
  int addPage(QWidget* page, const QString& buttonCaption, const QString& buttonName);
  QString titleText() const;
  // Graph range controls.
  void chooseRange(int index);
  bool applyRange(const QString& maxText, const QString& minText);
  const GraphRange& graphRange() const { return range_; }
  void refreshTips();
  TrendGraphWidget* graph() const { return graph_; }

  ChannelGrid* grid() const { return grid_; }

 signals:
  // The window is closing: the device selector removes its node.
  void closing(vantrel::DeviceWindow* window);
  // A reading was published (the datalogger rebuilds its channel table).
  void readingPublished(vantrel::DeviceWindow* window);
  // The window became silent or heard a good reply again (see silent()).
  void silenceChanged(vantrel::DeviceWindow* window);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  void refreshSettingsPage();
  QWidget* buildSettingsForm(const std::vector<SettingDescriptor>& settings);
  void showSettingHint(QLineEdit* edit, const std::string& name);
  void refreshGrid();
  void refreshStatus();
  void appendLog();
  QString pageTitle(const char* suffix) const;
  void showFittedRange(const GraphScale& scale);

  std::unique_ptr<EngineDriver> driver_;
  QString windowClass_, caption_, portName_;
  int deviceNumber_ = 0;
  GraphRange range_;
  bool closed_ = false;

  QLabel* title_ = nullptr;
  QLabel* portPanel_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* identity_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QLabel* lastReply_ = nullptr;
  ChannelGrid* grid_ = nullptr;
  TrendGraphWidget* graph_ = nullptr;
  // Readings arrive faster than anyone reads them: the grid and the graph repaint at most about
  // ten times a second, and not while their page is hidden.
  CoalescedRefresh* gridRefresh_ = nullptr;
  CoalescedRefresh* graphRefresh_ = nullptr;
  CoalescedRefresh* logRefresh_ = nullptr;
  std::uint64_t shownLogAdded_ = 0;
  std::size_t shownLogLines_ = 0;
  QComboBox* rangeList_ = nullptr;
  QComboBox* decimalsList_ = nullptr;
  QLineEdit* maxEdit_ = nullptr;
  QLineEdit* minEdit_ = nullptr;
  QWidget* settingsPage_ = nullptr;
  QWidget* settingsForm_ = nullptr;
  QPushButton* settingsButton_ = nullptr;
  QHBoxLayout* buttonRow_ = nullptr;
  std::vector<std::string> settingNames_;
};

}  // namespace vantrel
