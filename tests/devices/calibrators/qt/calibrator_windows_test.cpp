// The calibrator windows: rows and title per catalogue entry, the set-point controls, and the
// instruments' own words when "Send" finds no number in the field.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "devices/framework/instrument_entry.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/framework/qt/setpoint_dialog.h"
#include "support/fake_serial_port.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

// Each test calls this first, so the shared Qt test application from the support code exists
// before any window or dialog is built.
void setUp() {
  testing_support::qtTestApp();
}

// One catalogue entry to check: the window class to build for it, the title the engine must
// report, and the name its second row must have. The first row is expected to be "Setpoint" in
// every case.
struct EntryCase {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  const char* secondRow;
};

class CalibratorWindowEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CalibratorWindowEntry, RowsTitleAndSetpointControls) {
  setUp();
  const EntryCase& c = GetParam();
  // The window is built from the class name and the catalogue name. The title text passed in is
  // the catalogue name plus " on COM1", so it can never equal the engine title checked below.
  std::unique_ptr<DeviceWindow> w(
      createDeviceWindow(c.windowClass, c.catalogueName, QString(c.catalogueName) + " on COM1", "COM1", 3));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->channelRows().size(), 2u);
  EXPECT_EQ(w->channelRows()[0].name, "Setpoint");
  EXPECT_EQ(w->channelRows()[1].name, c.secondRow);
  EXPECT_EQ(w->engine().info().title, c.title);
  // A calibrator must both declare itself a set-point provider and place SetpointControls in the
  // window; checking only one of the two would let the other go missing unnoticed.
  EXPECT_TRUE(w->engine().info().setpointProvider);
  EXPECT_NE(w->findChild<SetpointControls*>(), nullptr);
}

// Several entries share a window class and a title. These cases only tell them apart by the
// catalogue name, and Mensor is the one entry whose second row is not "Proc Var".
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CalibratorWindowEntry,
    ::testing::Values(EntryCase{"Techne TU20xx", "TTechneBlockWindow", "Techne Calibration Block", "Proc Var"},
                      EntryCase{"Techne Tecal-F", "TTechneBlockWindow", "Techne Calibration Block", "Proc Var"},
                      EntryCase{"Techne Block", "TTechneBlockWindow", "Techne Calibration Block", "Proc Var"},
                      EntryCase{"Techne H-Block", "TTechneBlockWindow", "Techne Calibration Block", "Proc Var"},
                      EntryCase{"Techne Tecal 700", "TTecal700Window", "Techne Calibration Block", "Proc Var"},
                      EntryCase{"Jofra ETC/CTC/ITC Calibration Block", "TJofraCTCWindow", "Jofra Calibration Block",
                                "Proc Var"},
                      EntryCase{"ASL Bxxx Block", "TASLBxxxWindow", "ASL Bxx Block Furnace", "Proc Var"},
                      EntryCase{"Druck DBC Calibration Block", "TDruckDBCWindow", "Druck DBC Calibration Block",
                                "Proc Var"},
                      EntryCase{"Mensor CPC3000", "TMensorCPC3000Window", "Mensor CPC3000", "MChannelA"},
                      EntryCase{"Brenlow Kestra", "TKestraWindow", "Brenlow Calibration Block", "Proc Var"}));

// The Techne entries share one window class, so the catalogue name alone must set the single
// "H-Series" setting. It is "TRUE" only for "Techne H-Block" and "FALSE" for a plain block.
TEST(CalibratorWindow, TheHBlockEntryTicksHSeries) {
  setUp();
  for (const auto& [name, ticked] : {std::pair{"Techne H-Block", "TRUE"}, std::pair{"Techne Block", "FALSE"}}) {
    std::unique_ptr<DeviceWindow> w(createDeviceWindow("TTechneBlockWindow", name, "w", "COM1", 3));
    const auto settings = w->engine().instrument().settings();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].name, "H-Series");
    EXPECT_EQ(settings[0].value, ticked) << name;
  }
}

// The message is compared character for character with the text of the information box, so it must
// match what the instrument shows exactly.
struct NotANumberCase {
  const char* windowClass;
  const char* catalogueName;
  std::string message;
};

class NotANumber : public ::testing::TestWithParam<NotANumberCase> {};

TEST_P(NotANumber, SendShowsTheInstrumentsOwnInformationBox) {
  setUp();
  ScriptedMessageBoxes boxes;
  ScopedMessageBoxes scope(boxes);
  testing::FakeSerialPort port;
  const NotANumberCase& c = GetParam();
  // The window takes the instrument from the registered factory for the catalogue name and talks
  // to the fake port it is given, so the test can see every byte written.
  DeviceWindow w(findRegisteredInstrument(c.catalogueName)->factory(c.catalogueName), c.windowClass, "w", "COM4", 2,
                 nullptr, &port);
  w.pressStart();
  // This empties what start wrote, so the final check on port.written sees only what "Send" itself
  // wrote.
  port.takeWritten();
  auto* controls = w.findChild<SetpointControls*>();
  ASSERT_NE(controls, nullptr);
  controls->field()->setText("warm");
  controls->pressSend();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, ScriptedMessageBoxes::Kind::Information);
  EXPECT_EQ(boxes.shown[0].text.toStdString(), c.message);
  // A field with no number must show the box without stopping the poll timer and without writing
  // anything to the port.
  EXPECT_TRUE(w.engine().timerEnabled());  // the poll goes on
  EXPECT_EQ(port.written, "");
}

INSTANTIATE_TEST_SUITE_P(Members, NotANumber,
                         ::testing::Values(NotANumberCase{"TTecal700Window", "Techne Tecal 700", "Invalid Temeperature"},
                                           NotANumberCase{"TDruckDBCWindow", "Druck DBC Calibration Block",
                                                          "Please enter a valid number."}));

}  // namespace
}  // namespace vantrel
