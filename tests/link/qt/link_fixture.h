#pragma once
// Link tests run side by side: each case gets keys no other case (or copy of the program) uses,
// and ends without leaving its area behind.
#include <QCoreApplication>
#include <QUuid>
#include <gtest/gtest.h>

#include "link/link_keys.h"
#include "link/shared_link_area.h"
#include "support/qt_test_app.h"

namespace vantrel::testing_support {

// Short, as socket paths are limited to about a hundred bytes.
inline LinkKeys uniqueLinkKeys() {
  return LinkKeys::forUser("LinkTest-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString());
}

// For a case's TearDown, once its windows and endpoints are gone: their area and its lock went
// with them. A failed case's are removed all the same, so no run leaves shared memory behind.
inline void expectLinkAreaGone(const LinkKeys& keys) {
  flushDeletes();
  EXPECT_FALSE(SharedLinkArea::exists(keys.area())) << "the link area " << keys.area() << " was left behind";
  SharedLinkArea::remove(keys.area());
}

}  // namespace vantrel::testing_support
