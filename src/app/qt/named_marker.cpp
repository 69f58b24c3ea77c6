#include "app/qt/named_marker.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace vantrel {

NamedMarker::NamedMarker(const QString& name) : server_(std::make_unique<QLocalServer>()) {
  if (server_->listen(name)) return;
  // A name left behind by a copy that crashed answers nobody: take it over. A name that answers
  // belongs to another running copy, which already marks it.
  if (!exists(name)) {
    QLocalServer::removeServer(name);
    server_->listen(name);
  }
}

NamedMarker::~NamedMarker() = default;

bool NamedMarker::holding() const { return server_->isListening(); }

bool NamedMarker::exists(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  const bool answered = probe.waitForConnected(250);
  probe.abort();
  return answered;
}

}  // namespace vantrel
