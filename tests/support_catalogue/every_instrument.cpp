// Linked into the test programs that read the catalogue: every family's entries are put in use
// before the first test runs, as the program and vantrel-cli do at start.
#include <gtest/gtest.h>

#include "devices/families/all_instruments.h"

namespace {

class EveryInstrumentInUse : public ::testing::Environment {
 public:
  void SetUp() override { vantrel::useAllInstruments(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new EveryInstrumentInUse);

}  // namespace
