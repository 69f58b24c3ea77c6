#pragma once
// The link receiver ("Link Receiver " + address): takes the rows another copy serves into its
// grid, lets the user mark which of them reach this copy's datalogger, and shows them as invalid
// when the server falls silent.
#include <QList>
#include <QTimer>
#include <QWidget>

#include "link/link_keys.h"
#include "link/link_status_text.h"
#include "link/qt/link_receiver.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace vantrel {

class MainFormHost;


class TCorvellReceiverWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TCorvellReceiverWindow(MainFormHost* host, int deviceNumber, LinkKeys keys = LinkKeys::forUser(),
                                  LinkReceiver::NowMs now = {}, QWidget* parent = nullptr);
  ~TCorvellReceiverWindow() override;

  // Every live receiver window, in creation order (the datalogger reads their rows).
  static const QList<TCorvellReceiverWindow*>& all();

  int deviceNumber() const { return deviceNumber_; }
  int address() const { return address_; }
  // The grid: row 0 the heading row, rows 1 onwards the channels, column 5 the enable mark.
  const LinkGrid& rows() const { return receiver_.grid().grid(); }
  LinkReceiver& receiver() { return receiver_; }
  QTableWidget* grid() const { return grid_; }

  // The address list's choice (1 to 10). A taken address is refused with a message and the
  // previous one kept.
  void chooseAddress(int address);
  // A click released over the enable column.
  void toggleMark(int row);
  // The status timer's work, callable directly.
  void statusTick();

 signals:
  // New rows or a change of marks: the datalogger rebuilds its table.
  void rowsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showRows();
  void refreshDatalogger();
  bool thisCopyServes() const;

  MainFormHost* host_;
  int deviceNumber_;
  LinkKeys keys_;
  LinkReceiver receiver_;
  int address_ = 0;
  QComboBox* addressList_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* otherApp_ = nullptr;
  QLabel* messageId_ = nullptr;
  QTimer statusTimer_;
};

}  // namespace vantrel
