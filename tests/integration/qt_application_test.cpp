// Toolkit objects need one application object for the whole test run.
#include <gtest/gtest.h>

#include "support/qt_test_app.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { vantrel::testing_support::qtTestApp(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
