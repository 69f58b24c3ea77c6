#pragma once
// Local socket names of the link and the one rule for taking one: a name is held by at most one
// live process of this user; a name left behind by a copy that died is taken over.
#include <QString>

class QLocalServer;

namespace vantrel {

enum class ListenResult { Listening, Taken, Failed };

// Listens on `name` for this user only. Taken when a live process holds it; Failed when the
// system refuses (the server's errorString() says why).
ListenResult ListenExclusive(QLocalServer& server, const QString& name);

// Why listening on the socket path `name` failed, in words: what stands at that path and whose
// it is when it is not the user's, otherwise the system's reason. Qt alone says "Unknown error".
QString ListenFailure(const QLocalServer& server, const QString& name);

}  // namespace vantrel
