// The DTI-1000 settings page shows and stores its Latin-1 degree sign, and the Anville window
// serves the model it was created for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "devices/framework/qt/device_window.h"
#include "devices/thermometers/anville.h"
#include "devices/thermometers/jofra_dti.h"
#include "support/fake_serial_port.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

using testing::FakeSerialPort;

// Returns the value of the first setting whose name matches exactly. It returns "?" when no
// setting has that name, so a misspelt or missing setting fails the comparison instead of passing
// as an empty value.
std::string settingValue(const Instrument& instrument, const std::string& name) {
  for (const auto& s : instrument.settings())
    if (s.name == name) return s.value;
  return "?";
}

TEST(JofraWindow, UnitsChoicesShowTheDegreeSignAndStoreLatin1) {
  testing_support::qtTestApp();
  FakeSerialPort port;
  // Each units combo box is found by an object name equal to its setting name.
  DeviceWindow window(std::make_unique<JofraDti>(), "TJofraDTIWindow", "Jofra DTI-1000 on COM1", "COM1", 1, nullptr,
                      &port);
  auto* a = window.findChild<QComboBox*>("Channel A Units");
  auto* b = window.findChild<QComboBox*>("Channel B Units");
  ASSERT_TRUE(a && b);
  // On screen the degree sign is the UTF-8 character, while the instrument holds the single
  // Latin-1 byte 0xB0.
  EXPECT_EQ(a->currentText(), QString::fromUtf8("\u00B0C"));
  EXPECT_EQ(b->currentText(), "Ohms");
  a->setCurrentText("Ohms");
  b->setCurrentText(QString::fromUtf8("\u00B0C"));
  // A combo change reaches the instrument's settings at once, with no Apply step.
  EXPECT_EQ(settingValue(window.engine().instrument(), "Channel A Units"), "Ohms");
  EXPECT_EQ(settingValue(window.engine().instrument(), "Channel B Units"), "\xB0" "C");
}

TEST(AnvilleWindow, ModelDecidesRowsFramingAndTitle) {
  testing_support::qtTestApp();
  FakeSerialPort port;
  // The 16 channel rows come from the "Anville 420" model passed in.
  DeviceWindow window(std::make_unique<Anville>(anvilleModel("Anville 420")), "TAnville415Window",
                      "Anville 420 on COM2", "COM2", 1, nullptr, &port);
  ASSERT_EQ(window.channelRows().size(), 16u);
  EXPECT_EQ(window.channelRows()[15].name, "Channel 16");
  // Only after start does the title gain " - Interface" and the port receive the model's framing
  // of 7 data bits with odd parity.
  window.pressStart();
  EXPECT_EQ(window.titleText(), "Anville 420 - Interface");
  EXPECT_EQ(port.applied.dataBits, 7);
  EXPECT_EQ(port.applied.parity, Parity::Odd);
  for (const auto& row : window.channelRows()) EXPECT_EQ(row.enabled, "TRUE");
}

}  // namespace
}  // namespace vantrel
