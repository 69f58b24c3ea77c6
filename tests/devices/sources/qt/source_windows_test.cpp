// The source windows: rows and titles per catalogue entry, the set-point field and "Send", and
// the change-set-point dialog going through the same operation.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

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

// Records message boxes instead of showing them. The scope member is built from the object itself,
// so boxes raised while it lives land in shown.
struct Boxes : ScriptedMessageBoxes {
  ScopedMessageBoxes scope{*this};
};

// Ensures the Qt application object exists before any widget is built; every test calls it first.
void setUp() {
  testing_support::qtTestApp();
}

// Catalogue entry, registered window class, expected title and expected row names.
struct EntryCase {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  std::vector<std::string> rows;
};

class SourceWindowEntry : public ::testing::TestWithParam<EntryCase> {};

// Builds each catalogue entry's window through its class name. Every entry must give a window that
// provides set-points and carries SetpointControls.
TEST_P(SourceWindowEntry, RowsTitleAndSetpointControls) {
  setUp();
  const EntryCase& c = GetParam();
  std::unique_ptr<DeviceWindow> w(createDeviceWindow(c.windowClass, c.catalogueName,
                                                     QString(c.catalogueName) + " on COM1", "COM1", 3));
  ASSERT_NE(w, nullptr);
  std::vector<std::string> names;
  for (const ChannelRow& r : w->channelRows()) names.push_back(r.name);
  EXPECT_EQ(names, c.rows);
  EXPECT_EQ(w->engine().info().title, c.title);
  EXPECT_TRUE(w->engine().info().setpointProvider);
  EXPECT_NE(w->findChild<SetpointControls*>(), nullptr);
}

// The two rows shared by every entry except the 9142P well.
const std::vector<std::string> kTwoRows{"Setpoint", "Proc Var"};

// Only the 9142P adds the reference sensor and external input rows. Several titles differ from
// their catalogue names, so the title is checked per entry.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SourceWindowEntry,
    ::testing::Values(
        EntryCase{"Hart Dry-Well Calibrator", "THartWellWindow", "HART Dry Well", kTwoRows},
        EntryCase{"Fluke 9142P Well", "THartWellWindow", "Fluke 9142P Well",
                  {"Setpoint", "Proc Var", "Ref Sens", "Ext Input"}},
        EntryCase{"Fluke Compact Bath", "THartWellWindow", "Fluke Compact Bath", kTwoRows},
        EntryCase{"Fluke Micro Bath", "THartWellWindow", "Fluke Micro Bath", kTwoRows},
        EntryCase{"Hart Furnace", "THartFurnaceWindow", "HART Furnace", kTwoRows},
        EntryCase{"Hart 7012 Calibration Bath", "THart7012Window", "HART 7012 Bath", kTwoRows},
        EntryCase{"Hart Surface Probe Calibrator", "THartSurfaceProbeWindow", "HART Surface Probe Calibrator",
                  kTwoRows},
        EntryCase{"Julabo Calibration Bath", "TJulaboBathWindow", "Julabo Calibration Bath", kTwoRows},
        EntryCase{"Lauda Ecoline Staredition", "TLaudaBathWindow", "Lauda Bath", kTwoRows},
        EntryCase{"Haake B7 Liquid Bath", "THaakeBathWindow", "Thermo Haake Liquid Bath", kTwoRows}));

// A bath window built directly from the registered factory on a fake port, so the test can inspect
// what was written.
struct HaakeWindow {
  testing::FakeSerialPort port;
  std::unique_ptr<DeviceWindow> window;
  SetpointControls* controls;
  HaakeWindow() {
    setUp();
    window = std::make_unique<DeviceWindow>(findRegisteredInstrument("Haake B7 Liquid Bath")->factory("Haake B7 Liquid Bath"), "THaakeBathWindow",
                                            "Haake B7 Liquid Bath on COM4", "COM4", 2, nullptr, &port);
    // Null when the window has no set-point controls; each test asserts it before use.
    controls = window->findChild<SetpointControls*>();
  }
};

// Both refusals raise one message each. "2000" gives a message mentioning the range, and "hot"
// gives the text followed by Message(38). The field keeps "hot", and the port never receives the
// "S  " text checked below.
TEST(SetpointControls, SendRefusesWithAMessageAndSendsNothing) {
  Boxes boxes;
  HaakeWindow w;
  ASSERT_NE(w.controls, nullptr);
  // Starts the cycle so that an accepted Send would have somewhere to go.
  w.window->pressStart();
  w.controls->field()->setText("2000");
  w.controls->pressSend();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.contains("range"));
  w.controls->field()->setText("hot");
  w.controls->pressSend();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "hot " + QString::fromLatin1(Message(38).c_str()));
  EXPECT_EQ(w.window->engine().setpointField(), "hot");
  EXPECT_EQ(w.port.written.find("S  "), std::string::npos);
}

TEST(SetpointControls, FieldFollowsTheEngineAndTheDialogUsesTheSameSend) {
  Boxes boxes;
  HaakeWindow w;
  ASSERT_NE(w.controls, nullptr);
  // The datalogger's hand-over writes the engine's field; the window shows it.
  w.window->engine().setSetpointField("37.5");
  // A change to the engine's field shows at once in the widget.
  EXPECT_EQ(w.controls->field()->text(), "37.5");
  // The dialog writes the field and runs "Send": a refusal reaches the user the same way.
  EXPECT_FALSE(SetpointDialog::apply(w.window.get(), "1000"));
  EXPECT_EQ(w.controls->field()->text(), "1000");
  ASSERT_EQ(boxes.shown.size(), 1u);
  // "45" is accepted: apply returns true and no further box appears.
  EXPECT_TRUE(SetpointDialog::apply(w.window.get(), "45"));
  EXPECT_EQ(w.controls->field()->text(), "45");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
}  // namespace vantrel
