#pragma once
// The link transmitter ("Link Server"): the grid a serving device window copies its
// channel grid into, the option that names the serving device, and the timers that look for
// receivers and publish the grid.
#include <QTimer>
#include <QWidget>

#include "link/link_keys.h"
#include "link/qt/link_transmitter.h"
#include "link/transmitter_state.h"

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace vantrel {

class MainFormHost;

inline constexpr const char* kTransmitterCaption = "Link Server";

class TCorvellTransmitterWindow : public QWidget {
  Q_OBJECT
 public:
  // `host` gets the main caption; keys are this user's unless a test gives its own.
  explicit TCorvellTransmitterWindow(MainFormHost* host, int deviceNumber, LinkKeys keys = LinkKeys::forUser(),
                                     QWidget* parent = nullptr);

  // A serving device window after a reading: its option follows its box, and while the box is
  // ticked its grid becomes the transmitter grid.
  void feedFromDevice(int option, bool ticked, const LinkGrid& grid);

  int deviceNumber() const { return deviceNumber_; }
  bool serving() const { return state_.serving(); }
  const TransmitterState& state() const { return state_; }
  // Why the link could not be opened ("" when it is open).
  const QString& openError() const { return openError_; }
  LinkTransmitter& transmitter() { return transmitter_; }

  // The timers' work, callable directly.
  void searchTick();
  void serveTick();

 private:
  void showGrid();
  void showOption();
  // The receivers reached, in plain words (the summary line and one line per address).
  void showClients();

  MainFormHost* host_;
  int deviceNumber_;
  LinkKeys keys_;
  TransmitterState state_;
  LinkTransmitter transmitter_;
  QString openError_;
  QTableWidget* grid_ = nullptr;
  QButtonGroup* options_ = nullptr;
  QLabel* servingLabel_ = nullptr;
  QLabel* otherApp_ = nullptr;
  QLabel* messageId_ = nullptr;
  QPlainTextEdit* handles_ = nullptr;
  QTimer searchTimer_, serveTimer_;
  bool showingGrid_ = false;
};

}  // namespace vantrel
