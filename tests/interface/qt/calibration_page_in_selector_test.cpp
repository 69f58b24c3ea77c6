// A calibration block placed through the device selector gets its "Cal" page only in
// calibration-service mode; the selector learns of the page from the Modbus module's registration.
#include <QPushButton>

#include "devices/modbus/qt/calibration_page.h"
#include "selector_window_fixture.h"

namespace vantrel {
namespace {

class CalibrationPageInSelector : public SelectorWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SelectorWindowTest::SetUp();
    appState().CalibrationServiceMode = GetParam();
    startUp();
  }
};

TEST_P(CalibrationPageInSelector, BlockHasItsCalPageOnlyInServiceMode) {
  const bool serviceMode = GetParam();
  dropOn("Brenlow N-Block", "COM1");
  DeviceWindow* block = deviceWindow("Brenlow N-Block on COM1");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->findChild<CalibrationPage*>() != nullptr, serviceMode);
  EXPECT_EQ(block->findChild<QPushButton*>("CalButton") != nullptr, serviceMode);
}

INSTANTIATE_TEST_SUITE_P(ServiceMode, CalibrationPageInSelector, ::testing::Bool());

}  // namespace
}  // namespace vantrel
