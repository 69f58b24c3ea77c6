#include "link/qt/link_receiver.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include "link/qt/link_socket_names.h"

namespace vantrel {

namespace {

LinkReceiver::NowMs monotonic() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return static_cast<std::int64_t>(timer->elapsed()); };
}

}  // namespace

LinkReceiver::LinkReceiver(LinkKeys keys, NowMs now, QObject* parent)
    : QObject(parent),
      keys_(std::move(keys)),
      now_(now ? std::move(now) : monotonic()),
      area_(QString::fromStdString(keys_.area())),
      grid_(now_()) {
  connect(&server_, &QLocalServer::newConnection, this, &LinkReceiver::acceptNotifier);
  connect(&silenceTimer_, &QTimer::timeout, this, &LinkReceiver::checkSilence);
}

bool LinkReceiver::open(QString* error) { return area_.open(error); }

bool LinkReceiver::listen(int address, QString* error) {
  if (address == address_ && server_.isListening()) return true;
  server_.close();
  address_ = 0;
  if (address < 1 || address > kLinkAddresses) {
    if (error) *error = QStringLiteral("A receiver's address is 1 to %1.").arg(kLinkAddresses);
    return false;
  }
  switch (ListenExclusive(server_, QString::fromStdString(keys_.receiver(address)))) {
    case ListenResult::Listening: break;
    case ListenResult::Taken:
      if (error) *error = QStringLiteral("Address %1 is already taken by another receiver.").arg(address);
      return false;
    case ListenResult::Failed:
      if (error) *error = QStringLiteral("Address %1 cannot be opened: %2").arg(address).arg(server_.errorString());
      return false;
  }
  address_ = address;
  return true;
}

void LinkReceiver::acceptNotifier() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Several notices read at once mean one text: the area holds only the latest.
      if (!socket->readAll().contains('1')) return;
      takeText();
      socket->write("A", 1);
    });
  }
}

void LinkReceiver::takeText() {
  const std::optional<std::string> text = area_.isOpen() ? area_.read() : std::nullopt;
  if (!text) return;
  grid_.receive(*text, now_());
  ++receptions_;
  emit received();
}

void LinkReceiver::checkSilence() {
  if (grid_.checkSilence(now_())) emit silenced();
}

void LinkReceiver::startSilenceTimer(int ms) { silenceTimer_.start(ms); }

}  // namespace vantrel
