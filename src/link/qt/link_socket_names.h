#pragma once
// Local socket names of the link and the one rule for taking one: a name is held by at most one
// live process of this user; a name left behind by a copy that died is taken over.
#include <QString>

class QLocalServer;

namespace vantrel {

// Listens on `name` for this user only. False when a live process holds it.
bool ListenExclusive(QLocalServer& server, const QString& name);

}  // namespace vantrel
