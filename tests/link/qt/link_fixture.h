#pragma once
// Link tests run side by side: each case gets keys no other case (or copy of the program) uses.
#include <QCoreApplication>
#include <QUuid>

#include "link/link_keys.h"
#include "support/qt_test_app.h"

namespace vantrel::testing_support {

// Short, as socket paths are limited to about a hundred bytes.
inline LinkKeys uniqueLinkKeys() {
  return LinkKeys::forUser("LinkTest-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString());
}

}  // namespace vantrel::testing_support
