// An RT-37 with a master box (and its slave) on input A and a master box on input B, each on its
// own pseudo-terminal served by the simulator, through the real serial stack. The simulated
// boxes route the channel they were switched to into the simulated RT-37, so each row must read
// exactly its own box channel. Pauses are shortened; the order of the exchange is not.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox.h"
#include "devices/precision/switchbox_directory.h"
#include "integration/serial_engine.h"
#include "support/sim_harness.h"

namespace vantrel {
namespace {

using testing::SerialEngine;
using testing::SimThread;

constexpr PrecisionTimings kQuick{100, 40, 150, 60, 20};

// Runs every engine's timer and scheduled steps until `done` or the time-out.
template <typename Done>
bool runAll(std::vector<DeviceEngine*> engines, Done done, int timeoutMs) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<clock::time_point> next(engines.size(), clock::now());
  while (!done()) {
    if (clock::now() > deadline) return false;
    for (std::size_t i = 0; i < engines.size(); ++i) {
      engines[i]->runDueActions();
      if (engines[i]->timerEnabled() && clock::now() >= next[i]) {
        engines[i]->tick();
        next[i] = clock::now() + std::chrono::milliseconds(std::max(engines[i]->timerIntervalMs(), 1));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct Rt37Bench : ::testing::Test {
  SimThread sim;
  std::string meterPath, boxAPath, boxBPath;
  std::unique_ptr<SerialEngine> meter, boxA, boxB;
  SwitchboxList boxes;
  PrecisionThermometer* rt = nullptr;
  const std::string captionA = "Brenlow PRT Switch on COM5";
  const std::string captionB = "Brenlow TC Switch on COM6";

  void SetUp() override {
    meterPath = sim.add("Brenlow RT-37");
    boxAPath = sim.add("Brenlow PRT Switch", {{"input", "A"}});
    boxBPath = sim.add("Brenlow TC Switch", {{"input", "B"}});
    sim.start();
    auto instrument = std::make_unique<PrecisionThermometer>(rt37Model(), kQuick);
    rt = instrument.get();
    meter = std::make_unique<SerialEngine>(std::move(instrument), meterPath);
    boxA = std::make_unique<SerialEngine>(std::make_unique<Switchbox>(BoxKind::PRT), boxAPath);
    boxB = std::make_unique<SerialEngine>(std::make_unique<Switchbox>(BoxKind::TC), boxBPath);
    auto& a = dynamic_cast<Switchbox&>(boxA->engine.instrument());
    ASSERT_TRUE(a.setSetting("Channels", "16"));
    boxes.add(captionA, &a);
    boxes.add(captionB, &dynamic_cast<Switchbox&>(boxB->engine.instrument()));
    rt->setSwitchboxDirectory(&boxes);
    boxes.addUser(rt);
    ASSERT_TRUE(rt->setSetting("Channel A Switchbox", captionA));
    ASSERT_TRUE(rt->setSetting("Channel A Slave Switchbox", "Thermocouple"));
    ASSERT_TRUE(rt->setSetting("Channel B Switchbox", captionB));
    rt->applySettings();
  }
  void TearDown() override {
    meter->engine.close();
    boxA->engine.close();
    boxB->engine.close();
  }

  DeviceEngine& e() { return meter->engine; }
  // Only these rows stay enabled, all in Celsius.
  void only(const std::vector<std::string>& names) {
    for (std::size_t r = 0; r < e().rows().size(); ++r) {
      const bool wanted = std::find(names.begin(), names.end(), e().rows()[r].name) != names.end();
      if (wanted != e().enabledFlags()[r]) e().pressTickColumn(static_cast<int>(r));
      e().chooseUnits(static_cast<int>(r), 0);
    }
  }
  int row(const std::string& name) {
    for (std::size_t r = 0; r < e().rows().size(); ++r)
      if (e().rows()[r].name == name) return static_cast<int>(r);
    return -1;
  }
  bool run(std::function<bool()> done, int timeoutMs) {
    return runAll({&meter->engine, &boxA->engine, &boxB->engine}, done, timeoutMs);
  }
};

TEST_F(Rt37Bench, EachRowReadsTheValueItsBoxChannelCarries) {
  ASSERT_EQ(e().start(), OpenOk);  // starts both boxes too
  ASSERT_TRUE(boxA->engine.portOpen());
  ASSERT_EQ(e().rows().size(), 24u);
  const std::vector<std::string> picked = {"A1", "A8", "A12", "A16", "B3"};
  only(picked);
  ASSERT_TRUE(run([&] {
    for (const auto& n : picked)
      if (e().rows()[static_cast<std::size_t>(row(n))].value.empty()) return false;
    return true;
  }, 30000)) << "not every row was read";
  for (const auto& n : picked) {
    const double channel = std::stoi(n.substr(1));
    const double expected = (n[0] == 'A' ? 25.0 : 75.0) + channel;
    EXPECT_TRUE(testing::readsNear(e(), row(n), expected, 1e-6)) << n << " read " << e().rows()[row(n)].value;
  }
  EXPECT_FALSE(testing::restartLogged(e()));
}

TEST_F(Rt37Bench, RemovingABoxWhileItsChannelSettlesMarksItsRowsAndTheRestGoesOn) {
  ASSERT_EQ(e().start(), OpenOk);
  only({"A12", "B3"});
  // A12 has been switched: the box's log shows it, and the input is settling.
  auto switched = [&] {
    for (const auto& l : boxA->engine.commsLog().lines())
      if (l.starts_with("Box A12")) return true;
    return false;
  };
  ASSERT_TRUE(run(switched, 20000));
  struct Published : EngineListener {
    explicit Published(DeviceEngine& e) : engine(e) {}
    void readingPublished(int r) override { seen.push_back(engine.rows()[static_cast<std::size_t>(r)]); }
    DeviceEngine& engine;
    std::vector<ChannelRow> seen;
  } published(e());
  e().setListener(&published);
  boxes.remove(captionA);
  e().setListener(nullptr);
  ASSERT_EQ(published.seen.size(), 1u);  // the one enabled row of the box
  EXPECT_EQ(published.seen[0].name, "A12");
  EXPECT_EQ(published.seen[0].value, kInvalidReading);
  boxA->engine.close();  // the box window goes
  EXPECT_EQ(rt->switchboxChoices().input("A")->master, kNoBox);
  // Restarted without the box: "A0" and the B box's rows, and B still reads its own channel.
  ASSERT_EQ(e().rows().front().name, "A0");
  ASSERT_EQ(e().rows().size(), 9u);
  only({"A0", "B3"});
  ASSERT_TRUE(run([&] { return testing::readsNear(e(), row("B3"), 78.0, 1e-6); }, 20000))
      << e().rows()[row("B3")].value;
  EXPECT_FALSE(e().rows()[0].value.empty());
  EXPECT_NE(e().rows()[0].value, kInvalidReading);
}

}  // namespace
}  // namespace vantrel
