// Linked into the test programs that read the catalogue: every family's entries and the webcam's
// are registered before the first test runs, as the program and vantrel-cli register them at
// start. Registration waits for the test run (not for static initialisation), when every table
// the families read is built.
#include <gtest/gtest.h>

#include "devices/families/every_family.h"
#include "webcam/video_link_entry.h"

namespace {

class EveryInstrumentRegistered : public ::testing::Environment {
 public:
  void SetUp() override {
    vantrel::registerEveryFamily();
    vantrel::registerVideoLinkEntry();
  }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new EveryInstrumentRegistered);

}  // namespace
