#pragma once
// The receiving side of the link without windows: the shared area, the name of one address, and
// the grid the received texts go into. Time comes from an injected clock so that the silence rule
// can be tested without waiting.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "link/link_keys.h"
#include "link/qt/shared_link_area.h"
#include "link/receiver_grid.h"

namespace vantrel {

class LinkReceiver : public QObject {
  Q_OBJECT
 public:
  using NowMs = std::function<std::int64_t()>;
  // `now` defaults to a monotonic clock.
  explicit LinkReceiver(LinkKeys keys, NowMs now = {}, QObject* parent = nullptr);

  // Opens the area. Without it, notifications are answered and otherwise ignored.
  bool open(QString* error = nullptr);
  // Takes `address` (1 to 10), releasing the one held. Refused, with a one-line reason, when
  // another receiver of this user holds it; the receiver then holds none.
  bool listen(int address, QString* error = nullptr);
  int address() const { return address_; }

  ReceiverGrid& grid() { return grid_; }
  const ReceiverGrid& grid() const { return grid_; }
  int receptions() const { return receptions_; }

  // Shows the values as invalid after kLinkSilenceMs without a text (emits silenced once).
  void checkSilence();
  // Polls the silence rule every `ms` (the window's status timer does it instead).
  void startSilenceTimer(int ms = 500);

 signals:
  void received();
  void silenced();

 private:
  void acceptNotifier();
  void takeText();

  LinkKeys keys_;
  NowMs now_;
  SharedLinkArea area_;
  QLocalServer server_;
  ReceiverGrid grid_;
  QTimer silenceTimer_;
  int address_ = 0;
  int receptions_ = 0;
};

}  // namespace vantrel
