#pragma once
// The receiving side of the link without windows: the shared area, the name of one address, and
// the grid the received texts go into. Time comes from an injected clock so that the silence rule
// and the bound on a held area can be tested without waiting.
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "link/link_keys.h"
#include "link/receiver_grid.h"
#include "link/shared_link_area.h"

class QLocalSocket;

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
  // Texts taken into the grid. A notice over an area that holds no whole row (nothing was ever
  // published) is answered but takes nothing and is not counted.
  int receptions() const { return receptions_; }

  // Shows the values as invalid after kLinkSilenceMs without a text (emits silenced once).
  void checkSilence();
  // Polls the silence rule every `ms` (the window's status timer does it instead).
  void startSilenceTimer(int ms = 500);

  // Tries the area's lock once (the status timer does it, so a hung holder shows even while no
  // notice comes): areaHeld() turns true once it has been found taken for longer than the bound.
  void checkArea();
  bool areaHeld() const { return held_.reported(); }
  // One line saying so.
  QString areaHeldMessage() const;
  // The bound (kLinkLockBoundMs unless a test shortens it).
  void setLockBound(std::int64_t ms) { lockBoundMs_ = ms; }

 signals:
  void received();
  void silenced();
  // The area's lock passed the bound while held (true), or was taken again after that (false).
  void areaHeldChanged(bool held);

 private:
  void acceptNotifier();
  // Reads the area for the notices waiting; tries again shortly while its lock is held.
  void takeText();
  void lockTaken();
  void lockFree();

  LinkKeys keys_;
  NowMs now_;
  SharedLinkArea area_;
  QLocalServer server_;
  ReceiverGrid grid_;
  QTimer silenceTimer_;
  QTimer retryTimer_;
  // Notifiers waiting for the answer that their text was read.
  QList<QPointer<QLocalSocket>> waiting_;
  HeldLockWatch held_;
  std::int64_t lockBoundMs_ = kLinkLockBoundMs;
  int address_ = 0;
  int receptions_ = 0;
};

}  // namespace vantrel
