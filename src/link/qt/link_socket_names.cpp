#include "link/qt/link_socket_names.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

ListenResult ListenExclusive(QLocalServer& server, const QString& name) {
  // Listening for the user only puts the socket in place by renaming, which would silently take
  // the name from a live holder: ask first. A local connection is accepted by the kernel at once
  // while its holder lives, so this wait is over in microseconds either way and never depends on
  // the holder's event loop.
  QLocalSocket probe;
  probe.connectToServer(name);
  const bool live = probe.waitForConnected(200);
  probe.abort();
  if (live) return ListenResult::Taken;
  // Left behind by a copy that died.
  QLocalServer::removeServer(name);
  server.setSocketOptions(QLocalServer::UserAccessOption);
  return server.listen(name) ? ListenResult::Listening : ListenResult::Failed;
}

QString ListenFailure(const QLocalServer& server, const QString& name) {
  const QByteArray path = name.toLocal8Bit();
  struct stat info {};
  if (::lstat(path.constData(), &info) == 0) {
    if (info.st_uid != ::getuid())
      return QStringLiteral("%1 belongs to another user (uid %2), who holds the name.").arg(name).arg(info.st_uid);
    if (!S_ISSOCK(info.st_mode)) return QStringLiteral("%1 is in the way and is not a socket.").arg(name);
  }
  return QStringLiteral("%1: %2").arg(name, server.errorString());
}

}  // namespace vantrel
