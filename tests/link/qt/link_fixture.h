#pragma once
// Link tests run side by side: each case gets keys no other case (or copy of the program) uses.
#include <QCoreApplication>
#include <QUuid>
#include <gtest/gtest.h>

#include "link/link_keys.h"
#include "support/qt_test_app.h"

namespace vantrel::testing_support {

inline LinkKeys uniqueLinkKeys() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return LinkKeys::forUser(std::string("LinkTest-") + test->name() + "-" +
                           QUuid::createUuid().toString(QUuid::Id128).left(8).toStdString());
}

}  // namespace vantrel::testing_support
