/*
 * Receives texts published into the shared area. The transmitter connects to the socket that
 * listen opens and sends a '1' when a new text is there. The receiver then reads the area, answers
 * every waiting notifier with one "A" byte, and hands any text holding a whole row to the grid.
 * When the area's lock is found held, a single-shot timer retries the read while the notifiers
 * keep waiting, and the held-lock watch turns a long hold into areaHeldChanged. The window's
 * status timer calls checkSilence and checkArea, and both read the injected clock.
 */
#include "link/qt/link_receiver.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <utility>

#include "link/qt/link_socket_names.h"

namespace vantrel {

namespace {

// How soon a read that found the lock held is tried again. The event loop runs in between.
constexpr int kRetryMs = 20;

// The lambda's capture keeps the timer alive, so every copy of the returned clock counts
// milliseconds from the same start.
LinkReceiver::NowMs monotonic() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return static_cast<std::int64_t>(timer->elapsed()); };
}

}  // namespace

// Initialisation follows the declaration order: keys_ is set before area_ is built from it, and
// now_ is set before grid_ takes its starting time from it.
LinkReceiver::LinkReceiver(LinkKeys keys, NowMs now, QObject* parent)
    : QObject(parent),
      keys_(std::move(keys)),
      now_(now ? std::move(now) : monotonic()),
      area_(keys_.area()),
      grid_(now_()) {
  connect(&server_, &QLocalServer::newConnection, this, &LinkReceiver::acceptNotifier);
  connect(&silenceTimer_, &QTimer::timeout, this, &LinkReceiver::checkSilence);
  // Single-shot, so a retry happens only while the lock keeps being found held; takeText starts it
  // again each time.
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &LinkReceiver::takeText);
}

bool LinkReceiver::open(QString* error) {
  std::string why;
  if (area_.open(&why)) return true;
  if (error) *error = QString::fromStdString(why);
  return false;
}

bool LinkReceiver::listen(int address, QString* error) {
  // Asking again for the address already held does nothing. Any other call first gives up the
  // current name, so a refused request leaves the receiver with no address.
  if (address == address_ && server_.isListening()) return true;
  server_.close();
  address_ = 0;
  if (address < 1 || address > kLinkAddresses) {
    if (error) *error = QStringLiteral("A receiver's address is 1 to %1.").arg(kLinkAddresses);
    return false;
  }
  if (keys_.socketFolder.empty()) {
    if (error) *error = QStringLiteral("Address %1 cannot be opened: %2.").arg(address).arg(QString::fromStdString(keys_.folderProblem));
    return false;
  }
  const QString socket = QString::fromStdString(keys_.receiverSocket(address));
  switch (ListenExclusive(server_, socket)) {
    case ListenResult::Listening: break;
    case ListenResult::Taken:
      if (error) *error = QStringLiteral("Address %1 is already taken by another receiver.").arg(address);
      return false;
    case ListenResult::Failed:
      if (error) *error = QStringLiteral("Address %1 cannot be opened: %2").arg(address).arg(ListenFailure(server_, socket));
      return false;
  }
  address_ = address;
  return true;
}

void LinkReceiver::acceptNotifier() {
  // Each socket deletes itself once disconnected; waiting_ holds QPointers, so a deleted notifier
  // is skipped when answers go out.
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Several notices read at once mean one text: the area holds only the latest.
      if (!socket->readAll().contains('1')) return;
      // A notifier is listed once even if it sends several notices before the answer, so it gets a
      // single "A".
      if (!waiting_.contains(socket)) waiting_.append(socket);
      takeText();
    });
  }
}

void LinkReceiver::takeText() {
  if (waiting_.isEmpty()) return;
  std::string text;
  // Without an open area the text stays empty: notifiers are still answered, but LinkTextHasRow
  // fails, so nothing is taken or counted.
  if (area_.isOpen()) {
    switch (area_.read(text)) {
      case SharedLinkArea::Access::Held:
        // The writer is inside its copy (microseconds) or hung: the notice waits, unanswered, and
        // the event loop goes on.
        lockTaken();
        retryTimer_.start(kRetryMs);
        return;
      case SharedLinkArea::Access::Closed: text.clear(); break;
      case SharedLinkArea::Access::Done: lockFree(); break;
    }
  }
  for (const QPointer<QLocalSocket>& socket : std::as_const(waiting_))
    if (socket) socket->write("A", 1);
  waiting_.clear();
  // Answers go out before this check, so an empty area still releases the notifiers.
  if (!LinkTextHasRow(text)) return;
  grid_.receive(text, now_());
  ++receptions_;
  emit received();
}

void LinkReceiver::checkArea() {
  if (!area_.isOpen()) return;
  if (area_.lockHeld())
    lockTaken();
  else
    lockFree();
}

void LinkReceiver::lockTaken() {
  if (held_.taken(now_(), lockBoundMs_)) emit areaHeldChanged(true);
}

void LinkReceiver::lockFree() {
  // Read before free() so that a free lock signals false only after true had been reported.
  const bool wasReported = held_.reported();
  held_.free();
  if (wasReported) emit areaHeldChanged(false);
}

QString LinkReceiver::areaHeldMessage() const { return QString::fromStdString(LinkAreaHeldMessage(area_.name())); }

void LinkReceiver::checkSilence() {
  // The grid decides from the time of its last text; the signal goes out only when it says silence
  // has begun.
  if (grid_.checkSilence(now_())) emit silenced();
}

void LinkReceiver::startSilenceTimer(int ms) { silenceTimer_.start(ms); }

}  // namespace vantrel
