#pragma once
// The serving side of the link without windows: the shared area, the one server name of this
// user, and a notification socket to each receiver found. A receiver is told of each new text and
// answers once it has read it; one that does not answer in time is dropped and looked for again,
// so a hung receiver never holds the server up.
#include <QElapsedTimer>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "link/link_keys.h"
#include "link/link_status_text.h"
#include "link/shared_link_area.h"

class QLocalSocket;

namespace vantrel {

class LinkTransmitter : public QObject {
  Q_OBJECT
 public:
  explicit LinkTransmitter(LinkKeys keys, QObject* parent = nullptr);
  ~LinkTransmitter() override;

  // Takes the server name and the area. False, with a one-line reason, when another copy serves
  // or the area is refused.
  bool open(QString* error = nullptr);
  bool isOpen() const { return open_; }
  // What a copy asking "who serves?" is told (the main window's caption).
  void setAnswer(const QString& answer) { answer_ = answer; }

  // Connects to the receivers 1 to 10 not yet connected.
  void search();
  bool receiverFound(int address) const;
  enum class Publication { Published, Held, Closed };
  // Writes `text` into the area and tells every connected receiver that has answered the last one.
  // Held: another process holds the area's lock, so nothing was written or told (the next
  // publication tries again; the event loop never waits for the lock). Closed: the link is not open.
  Publication publish(const std::string& text);
  // True once publications have found the lock held for longer than the bound, until one gets it.
  bool areaHeld() const { return held_.reported(); }
  QString areaHeldMessage() const;
  // The bound (kLinkLockBoundMs unless a test shortens it).
  void setLockBound(std::int64_t ms) { lockBoundMs_ = ms; }
  // How long a receiver may take to answer before it is dropped.
  void setAnswerTimeout(int ms) { answerTimeoutMs_ = ms; }
  // Notices sent to `address` so far.
  int notified(int address) const;
  // Each address: connected, and how many notices its receiver has answered (read) since.
  LinkPeers peers() const;

 signals:
  void receiversChanged();
  // The area's lock passed the bound while held (true), or was taken again after that (false).
  void areaHeldChanged(bool held);

 private:
  struct Peer {
    QLocalSocket* socket = nullptr;
    bool waiting = false;
    int answered = 0;
    QElapsedTimer since;
  };
  void drop(int address);
  void answerProbe();

  LinkKeys keys_;
  SharedLinkArea area_;
  QLocalServer server_;
  std::array<Peer, kLinkAddresses> peers_{};
  std::array<int, kLinkAddresses> notified_{};
  QString answer_;
  QElapsedTimer clock_;
  HeldLockWatch held_;
  std::int64_t lockBoundMs_ = kLinkLockBoundMs;
  bool open_ = false;
  int answerTimeoutMs_ = 1000;
};

// Asks whether a copy of this user serves the link, without waiting: `done` gets the answer (the
// serving copy's main caption) or an empty text when none serves.
class LinkServerProbe : public QObject {
  Q_OBJECT
 public:
  LinkServerProbe(const LinkKeys& keys, std::function<void(bool found, const QString& caption)> done,
                  QObject* parent = nullptr);
};

}  // namespace vantrel
