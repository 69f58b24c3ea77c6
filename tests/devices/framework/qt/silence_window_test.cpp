// A device window over the simulator on a pseudo-terminal, through the real serial stack: the
// running-state line turns amber when the instrument falls silent and green again when it
// answers, without Start; a port that vanishes turns it red until the port is back and polling
// resumes by itself. A port that cannot be opened is named in the message, with the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLabel>
#include <filesystem>

#include "base/app_state.h"
#include "base/qt/message_boxes.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/running_state.h"
#include "support/qt_test_app.h"
#include "support/sim_harness.h"
#include "support/temp_folder.h"
#include "support/test_instruments.h"

namespace vantrel {
namespace {

using testing::SimThread;
using testing_support::serveEventsUntil;

constexpr int kWatchdogMs = 800;

PollState shownState(const QLabel* label) { return static_cast<PollState>(label->property("pollState").toInt()); }

bool showsColour(const QLabel* label, PollState state) {
  const StateColours c = runningStateColours(state);
  return label->styleSheet().contains(QString::fromLatin1(*c.background ? c.background : c.text));
}

// The window's port is a link of the test's own that it points at one simulator or the next, as
// a by-id link follows an adapter that is unplugged and plugged in again.
struct SimWindow {
  testing_support::TempFolder folder{"vantrel-silence"};
  std::string link = (folder.path() / "ttyLine").string();
  std::unique_ptr<SimThread> sim;
  ScriptedMessageBoxes boxes;
  ScopedMessageBoxes scope{boxes};
  std::unique_ptr<DeviceWindow> window;
  QLabel* state = nullptr;
  std::vector<bool> told;

  SimWindow() {
    appState() = AppState{};
    plugIn();
    window = std::make_unique<DeviceWindow>(std::make_unique<testing::LineTestInstrument>(kWatchdogMs), "TTestWindow",
                                            QString::fromStdString("Line on " + link), QString::fromStdString(link), 1);
    state = window->findChild<QLabel*>("RunningState");
    QObject::connect(window.get(), &DeviceWindow::silenceChanged, [this](DeviceWindow* w) { told.push_back(w->silent()); });
  }
  void plugIn() {
    sim = std::make_unique<SimThread>();
    const std::string path = sim->add("test-line");
    sim->start();
    std::filesystem::remove(link);
    std::filesystem::create_symlink(path, link);
  }
  void unplug() {
    sim.reset();
    std::filesystem::remove(link);
  }
  bool reads() const { return window->engine().rows()[0].value == "+25.000"; }
  bool shows(PollState s) const { return shownState(state) == s && showsColour(state, s); }
};

TEST(SilentWindow, TurnsAmberWhenTheInstrumentFallsSilentAndGreenWhenItAnswersAgain) {
  testing_support::qtTestApp();
  SimWindow w;
  w.window->pressStart();
  ASSERT_TRUE(w.boxes.shown.empty());
  ASSERT_TRUE(serveEventsUntil([&] { return w.reads() && w.shows(PollState::Polling); }, 5000)) << w.state->text().toStdString();
  EXPECT_TRUE(w.state->text().startsWith("Polling - last good reply "));

  w.sim->setFault(0, sim::Fault::Silence);
  ASSERT_TRUE(serveEventsUntil([&] { return w.shows(PollState::Silent); }, 5000)) << w.state->text().toStdString();
  EXPECT_TRUE(w.window->silent());
  EXPECT_TRUE(w.state->text().startsWith("No good reply for 0.8 s - still asking, last good reply "));
  EXPECT_EQ(w.told, std::vector<bool>{true});

  w.sim->setFault(0, sim::Fault::None);
  ASSERT_TRUE(serveEventsUntil([&] { return w.shows(PollState::Polling); }, 5000)) << w.state->text().toStdString();
  EXPECT_FALSE(w.window->silent());
  EXPECT_EQ(w.told, (std::vector<bool>{true, false}));
  EXPECT_TRUE(w.boxes.shown.empty());  // nobody pressed Start, nothing was asked
  w.window->close();
}

TEST(SilentWindow, AVanishedPortTurnsRedAndPollingResumesWhenItIsBack) {
  testing_support::qtTestApp();
  SimWindow w;
  w.window->pressStart();
  ASSERT_TRUE(serveEventsUntil([&] { return w.reads(); }, 5000));

  w.unplug();
  ASSERT_TRUE(serveEventsUntil([&] { return w.shows(PollState::Reopening); }, 5000)) << w.state->text().toStdString();
  EXPECT_TRUE(w.state->text().startsWith("Port lost - reopening every 3 s, last good reply "));
  EXPECT_EQ(w.window->engine().rows()[0].value, "-1000");
  EXPECT_TRUE(w.window->silent());

  w.plugIn();
  ASSERT_TRUE(serveEventsUntil([&] { return w.reads() && w.shows(PollState::Polling); }, 2 * DeviceEngine::kReopenEveryMs + 2000))
      << w.state->text().toStdString();
  EXPECT_FALSE(w.window->silent());
  EXPECT_TRUE(w.boxes.shown.empty());
  w.window->close();
}

// Through the real port: the message names the port the user chose and what the system said.
TEST(SilentWindow, APortThatCannotBeOpenedIsNamedWithTheSystemsReason) {
  testing_support::qtTestApp();
  appState() = AppState{};
  testing_support::TempFolder folder("vantrel-missing-port");
  const QString port = QString::fromStdString((folder.path() / "ttyMissing").string());
  ScriptedMessageBoxes boxes;
  ScopedMessageBoxes scope(boxes);
  DeviceWindow window(std::make_unique<testing::LineTestInstrument>(), "TTestWindow", "Line on " + port, port, 1);
  window.pressStart();
  ASSERT_EQ(boxes.shown.size(), 1u);
  const QStringList lines = boxes.shown[0].text.split('\n');
  ASSERT_EQ(lines.size(), 4) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(lines[0], "Serial Port cannot be opened.");
  EXPECT_EQ(lines[2], "Port: " + port);
  EXPECT_TRUE(lines[3].startsWith("Reason: "));
  EXPECT_GT(lines[3].size(), QString("Reason: ").size() + 3);
  EXPECT_NE(lines[3], "Reason: the system gave none");
  EXPECT_FALSE(window.engine().reopening());
}

}  // namespace
}  // namespace vantrel
