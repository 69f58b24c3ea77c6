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

}  // namespace vantrel
