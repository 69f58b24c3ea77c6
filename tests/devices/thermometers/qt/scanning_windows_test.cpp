// The Prema 3040 and Super-DAQ windows over their protocols: the "Expansions" page drives the
// channel list, and the readouts show their placeholder rows until the instrument has answered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "devices/framework/qt/device_window.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scpi_readouts.h"
#include "support/fake_serial_port.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

using testing::FakeSerialPort;

// The Prema settings button reads "Expansions", and its page decides the channel list. No rows
// exist until Apply is pressed, and each Apply rebuilds the list from the probe choices.
TEST(PremaWindow, ExpansionsPageBuildsTheChannelList) {
  testing_support::qtTestApp();
  FakeSerialPort port;
  DeviceWindow window(std::make_unique<Prema3040>(), "TPrema3040Window",
                      "Prema 3040 Precision Thermometer on COM1", "COM1", 1, nullptr, &port);
  auto* settings = window.findChild<QPushButton*>("SettingsButton");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->text(), "Expansions");
  EXPECT_TRUE(window.channelRows().empty()) << "no channels before Apply";

  auto* rear = window.findChild<QComboBox*>("Rear Probe");
  auto* front = window.findChild<QComboBox*>("Front Probe");
  ASSERT_TRUE(rear && front);
  EXPECT_EQ(front->currentText(), "Pt100");
  EXPECT_EQ(rear->currentText(), "Type K Thermocouple");
  // The rear probe combo offers 15 probe choices.
  EXPECT_EQ(rear->count(), 15);
  auto* cjc = window.findChild<QCheckBox*>("CJC on B");
  ASSERT_TRUE(cjc);
  EXPECT_TRUE(cjc->isEnabled());

  auto* apply = window.findChild<QPushButton*>("ApplySettings");
  ASSERT_TRUE(apply);
  // The defaults give 34 rows, the last named "M32T". These defaults are a Pt100 front probe and a
  // Type K thermocouple rear probe, with CJC on B enabled.
  apply->click();
  ASSERT_EQ(window.channelRows().size(), 34u);
  EXPECT_EQ(window.channelRows().back().name, "M32T");

  // With a Pt100 rear probe the same Apply gives only 18 rows, ending at "M16R". This shows the
  // list is rebuilt rather than appended to.
  rear->setCurrentText("Pt100");
  apply->click();
  ASSERT_EQ(window.channelRows().size(), 18u);
  EXPECT_EQ(window.channelRows().back().name, "M16R");
  // Only the first row comes up enabled after Apply.
  EXPECT_EQ(window.channelRows()[0].enabled, "TRUE");
  EXPECT_EQ(window.channelRows()[1].enabled, "FALSE");
}

// The Super-DAQ window holds two placeholder rows until the instrument has reported its options.
TEST(SuperDaqWindow, PlaceholderRowsUntilTheOptionsAreKnown) {
  testing_support::qtTestApp();
  FakeSerialPort port;
  DeviceWindow window(std::make_unique<ScpiReadout>(superDaqModel()), "TSuperDAQWindow", "1586A Super-DAQ on COM2",
                      "COM2", 2, nullptr, &port);
  ASSERT_EQ(window.channelRows().size(), 2u);
  EXPECT_EQ(window.channelRows()[0].name, "Ch 1");
  EXPECT_EQ(window.channelRows()[1].name, "Ch 2");
  // Start sends only the identity query. The options are not asked for yet, so both placeholder
  // rows stay and are enabled.
  window.pressStart();
  EXPECT_EQ(port.written, "*IDN?\r");
  EXPECT_EQ(window.channelRows()[0].enabled, "TRUE");
  EXPECT_EQ(window.channelRows()[1].enabled, "TRUE");
}

}  // namespace
}  // namespace vantrel
