/*
 * Serves texts to the receiver addresses 1 to kLinkAddresses. open takes this user's server name
 * exclusively and then opens the shared area. search gives each address without a socket a new
 * notification socket. publish writes the text and sends a '1' to each connected receiver that is
 * not still busy, counting every notice. A peer's answer bytes clear its busy flag. A peer is
 * dropped, to be found again by a later search, when it stays busy past the answer timeout or its
 * socket errors or disconnects. The server socket answers probes with the caption; LinkServerProbe
 * is the asking side.
 */
#include "link/qt/link_transmitter.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include "link/qt/link_socket_names.h"

namespace vantrel {

namespace {

QString qname(const std::string& s) { return QString::fromStdString(s); }

// Receivers act only on input that contains this byte.
constexpr char kNewText = '1';
// After this long, a probe decides from the socket's state alone.
constexpr int kProbeTimeoutMs = 1000;

}  // namespace

LinkTransmitter::LinkTransmitter(LinkKeys keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)), area_(keys_.area()) {
  // Times only the held-lock bound for publish.
  clock_.start();
  connect(&server_, &QLocalServer::newConnection, this, &LinkTransmitter::answerProbe);
}

LinkTransmitter::~LinkTransmitter() {
  // drop does nothing for empty slots; occupied ones are aborted and cut off from this object.
  for (int a = 1; a <= kLinkAddresses; ++a) drop(a);
}

bool LinkTransmitter::open(QString* error) {
  if (open_) return true;
  if (keys_.socketFolder.empty()) {
    if (error) *error = QStringLiteral("The link server cannot start: %1.").arg(qname(keys_.folderProblem));
    return false;
  }
  // The name is taken before the area, so a second copy is refused without touching the area. The
  // name is given back at close when the area is refused.
  switch (ListenExclusive(server_, qname(keys_.serverSocket()))) {
    case ListenResult::Listening: break;
    case ListenResult::Taken:
      if (error) *error = QStringLiteral("Another copy of the program is already the link server.");
      return false;
    case ListenResult::Failed:
      if (error) *error = QStringLiteral("The link server cannot start: %1").arg(ListenFailure(server_, qname(keys_.serverSocket())));
      return false;
  }
  std::string why;
  if (!area_.open(&why)) {
    if (error) *error = QString::fromStdString(why);
    server_.close();
    return false;
  }
  open_ = true;
  return true;
}

void LinkTransmitter::answerProbe() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Each asker gets the caption plus a newline and is disconnected; the probe trims what it
    // read.
    socket->write(answer_.toUtf8() + '\n');
    socket->disconnectFromServer();
  }
}

void LinkTransmitter::search() {
  if (!open_) return;
  for (int a = 1; a <= kLinkAddresses; ++a) {
    Peer& peer = peers_[a - 1];
    // Slots that are connected or still connecting are left alone, so calling search again only
    // fills gaps.
    if (peer.socket) continue;
    auto* socket = new QLocalSocket(this);
    peer.socket = socket;
    peer.waiting = false;
    connect(socket, &QLocalSocket::readyRead, this, [this, a, socket] {
      // One byte an answer; answers that arrive together are counted apart.
      const auto answers = static_cast<int>(socket->readAll().size());
      Peer& answering = peers_[a - 1];
      answering.waiting = false;
      // Example: answered is 0 and two bytes arrive together, so answers is 2, first is true,
      // answered becomes 2 and one signal goes out.
      const bool first = answering.answered == 0;
      answering.answered += answers;
      // The first answer is what turns "found" into "connected" on the server's window.
      if (first && answers > 0) emit receiversChanged();
    });
    connect(socket, &QLocalSocket::connected, this, &LinkTransmitter::receiversChanged);
    // Gone or never there: forget it; the next search tries again. Deferred, since the socket
    // may be inside its own signal.
    auto forget = [this, a, socket] {
      QTimer::singleShot(0, this, [this, a, socket] {
        // The slot may already hold a newer socket after a drop and a new search. Both
        // errorOccurred and disconnected can fire for one socket, so the second call finds the
        // slot changed and does nothing.
        if (peers_[a - 1].socket == socket) drop(a);
      });
    };
    connect(socket, &QLocalSocket::errorOccurred, this, forget);
    connect(socket, &QLocalSocket::disconnected, this, forget);
    socket->connectToServer(qname(keys_.receiverSocket(a)));
  }
}

bool LinkTransmitter::receiverFound(int address) const {
  if (address < 1 || address > kLinkAddresses) return false;
  const QLocalSocket* socket = peers_[address - 1].socket;
  // A socket still connecting does not count as found.
  return socket && socket->state() == QLocalSocket::ConnectedState;
}

LinkPeers LinkTransmitter::peers() const {
  LinkPeers out;
  for (int a = 1; a <= kLinkAddresses; ++a) out[std::size_t(a - 1)] = {receiverFound(a), peers_[std::size_t(a - 1)].answered};
  return out;
}

int LinkTransmitter::notified(int address) const {
  return address < 1 || address > kLinkAddresses ? 0 : notified_[address - 1];
}

void LinkTransmitter::drop(int address) {
  Peer& peer = peers_[address - 1];
  if (!peer.socket) return;
  QLocalSocket* socket = peer.socket;
  // The slot is reset first, so waiting and answered start from zero for the next socket.
  // disconnect(this) keeps its lambdas, forget included, from running during abort.
  peer = Peer{};
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  emit receiversChanged();
}

QString LinkTransmitter::areaHeldMessage() const { return QString::fromStdString(LinkAreaHeldMessage(area_.name())); }

LinkTransmitter::Publication LinkTransmitter::publish(const std::string& text) {
  if (!open_) return Publication::Closed;
  switch (area_.write(text)) {
    case SharedLinkArea::Access::Closed: return Publication::Closed;
    case SharedLinkArea::Access::Held:
      // Nothing was written and nobody is told; the watch gets the elapsed time on clock_ and the
      // bound.
      if (held_.taken(clock_.elapsed(), lockBoundMs_)) emit areaHeldChanged(true);
      return Publication::Held;
    case SharedLinkArea::Access::Done: {
      const bool wasReported = held_.reported();
      held_.free();
      if (wasReported) emit areaHeldChanged(false);
      break;
    }
  }
  for (int a = 1; a <= kLinkAddresses; ++a) {
    Peer& peer = peers_[a - 1];
    if (!receiverFound(a)) continue;
    if (peer.waiting) {
      // Still reading the last text: it gets this one too when it answers, unless it is hung.
      if (peer.since.elapsed() > answerTimeoutMs_) drop(a);
      continue;
    }
    // flush pushes the byte out now rather than when the event loop next runs.
    peer.socket->write(&kNewText, 1);
    peer.socket->flush();
    peer.waiting = true;
    // The timeout is measured from the latest notice sent.
    peer.since.start();
    ++notified_[a - 1];
  }
  return Publication::Published;
}

// A live server writes its caption and disconnects, which counts as found. Any socket error other
// than PeerClosedError counts as not found. When the timer ends first, a socket that is still
// connected counts as found. The finished flag lets only the first of these reach done, and the
// object then deletes itself.
LinkServerProbe::LinkServerProbe(const LinkKeys& keys, std::function<void(bool, const QString&)> done,
                                 QObject* parent)
    : QObject(parent) {
  auto* socket = new QLocalSocket(this);
  auto reply = std::make_shared<QByteArray>();
  auto finished = std::make_shared<bool>(false);
  // The reply buffer and the flag are shared because several lambdas hold copies of finish.
  auto finish = [this, done, reply, finished](bool found) {
    if (*finished) return;
    *finished = true;
    done(found, QString::fromUtf8(reply->trimmed()));
    deleteLater();
  };
  connect(socket, &QLocalSocket::readyRead, this, [socket, reply] { reply->append(socket->readAll()); });
  connect(socket, &QLocalSocket::disconnected, this, [finish] { finish(true); });
  connect(socket, &QLocalSocket::errorOccurred, this, [socket, finish](QLocalSocket::LocalSocketError e) {
    // The server closing after its answer is the normal ending, not a failure.
    if (e != QLocalSocket::PeerClosedError) return finish(false);
    finish(true);
  });
  // The probe is the timer's context, so a probe already deleted by finish takes the timer with
  // it.
  QTimer::singleShot(kProbeTimeoutMs, this, [socket, finish] { finish(socket->state() == QLocalSocket::ConnectedState); });
  socket->connectToServer(QString::fromStdString(keys.serverSocket()));
}

}  // namespace vantrel
