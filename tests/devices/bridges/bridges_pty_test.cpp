// Every bridge and F-series family over the real serial stack: QSerialPort on a pseudo-terminal
// served by the simulator, all four at once. Each row must show its own simulated channel's value; silence marks
// the row waited for, and after garbage the readings come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <functional>
#include <map>
#include <ostream>

#include "devices/bridges/dravik.h"
#include "devices/bridges/f200.h"
#include "devices/bridges/f250.h"
#include "devices/bridges/olvex.h"
#include "devices/framework/value_text.h"
#include "integration/serial_engine.h"
#include "support/sim_harness.h"

namespace vantrel {
namespace {

using testing::SimThread;

double celsius(int index) { return 25.0 + 0.01 * index; }
double prtOhms(int index) { return 100.0 * (1.0 + 0.00385 * celsius(index)); }

// "CHAN n" to the simulator's channel index: 1, 2, 3 first, then eight per scanner.
int bridgeIndex(const std::string& name) {
  const int n = std::stoi(name.substr(5));
  return n <= 3 ? n - 1 : 3 + (n / 10 - 1) * 8 + n % 10;
}

struct PtyFamily {
  const char* name;
  const char* catalogueName;
  sim::Options options;
  std::function<std::unique_ptr<Instrument>()> make;
  std::map<std::string, std::string> settings;
  std::size_t rows;
  std::function<double(const std::string& row)> expected;

  friend std::ostream& operator<<(std::ostream& os, const PtyFamily& f) { return os << f.name; }
};

bool everyRowReads(const DeviceEngine& engine, const PtyFamily& f) {
  for (std::size_t r = 0; r < engine.rows().size(); ++r) {
    const auto v = parseUserFloat(engine.rows()[r].value);
    if (!v || std::abs(*v - f.expected(engine.rows()[r].name)) > 1e-3) return false;
  }
  return true;
}

bool someRowInvalid(const DeviceEngine& engine) {
  for (const auto& r : engine.rows())
    if (r.value == kInvalidReading) return true;
  return false;
}

const std::vector<PtyFamily>& families() {
  static const std::vector<PtyFamily> all{
      PtyFamily{"Olvex", "Brenlow Olvex", {}, [] { return std::make_unique<Olvex>(); }, {}, 3,
                [](const std::string& row) { return prtOhms(bridgeIndex(row)); }},
      PtyFamily{"Dravik", "Brenlow Dravik-MS", {{"scanners", "1"}}, [] { return std::make_unique<Dravik>(); },
                {{"Monitoring Time", "5"}}, 10, [](const std::string& row) { return celsius(bridgeIndex(row)); }},
      PtyFamily{"F250", "ASL F250 Precision Thermometer", {}, [] { return std::make_unique<F250>(); },
                {{"Configuration", "F250 + SB250 in Channels A and B"}, {"16 Channel A", "TRUE"},
                 {"16 Channel B", "TRUE"}},
                32,
                [](const std::string& row) {
                  const int channel = std::stoi(row.substr(2));
                  return row[1] == 'A' ? celsius(channel) : prtOhms(16 + channel);
                }},
      PtyFamily{"F200", "ASL F200 8-Chan", {}, [] { return std::make_unique<F200>(8); }, {}, 8,
                [](const std::string& row) { return celsius(std::stoi(row.substr(8)) - 1); }},
  };
  return all;
}

// All families at once, each on its own simulated terminal, so the waits for the watchdogs
// overlap. The port is drained every 50 ms (at the latest at the instrument's own interval):
// what is tested is the exchange, not the pace of the timers.
class AllFamilies {
 public:
  AllFamilies() {
    for (const PtyFamily& f : families()) paths_.push_back(sim_.add(f.catalogueName, f.options));
    sim_.start();
    for (std::size_t i = 0; i < families().size(); ++i) {
      const PtyFamily& f = families()[i];
      engines_.push_back(std::make_unique<testing::SerialEngine>(f.make(), paths_[i]));
      DeviceEngine& engine = engines_.back()->engine;
      for (const auto& [name, value] : f.settings) EXPECT_TRUE(engine.instrument().setSetting(name, value)) << name;
      engine.instrument().applySettings();
    }
  }
  ~AllFamilies() {
    for (auto& e : engines_) e->engine.close();
  }
  DeviceEngine& engine(std::size_t i) { return engines_[i]->engine; }
  std::size_t size() const { return engines_.size(); }
  void setFault(sim::Fault fault) {
    for (std::size_t i = 0; i < engines_.size(); ++i) sim_.setFault(static_cast<int>(i), fault);
  }
  // Runs every engine until `done` holds for each of them; false on time-out.
  bool runUntil(const std::function<bool(std::size_t)>& done, int timeoutMs) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<clock::time_point> nextTick(engines_.size(), clock::now());
    while (true) {
      bool all = true;
      for (std::size_t i = 0; i < engines_.size(); ++i) all = all && done(i);
      if (all) return true;
      if (clock::now() > deadline) return false;
      for (std::size_t i = 0; i < engines_.size(); ++i) {
        DeviceEngine& e = engines_[i]->engine;
        e.runDueActions();
        if (e.timerEnabled() && clock::now() >= nextTick[i]) {
          e.tick();
          nextTick[i] = clock::now() + std::chrono::milliseconds(std::clamp(e.timerIntervalMs(), 1, 50));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::string describe() {
    std::string s;
    for (std::size_t i = 0; i < engines_.size(); ++i) {
      s += std::string(families()[i].name) + ":";
      for (const auto& r : engine(i).rows()) s += " " + r.name + "=" + r.value;
      s += "\n";
    }
    return s;
  }

 private:
  SimThread sim_;
  std::vector<std::string> paths_;
  std::vector<std::unique_ptr<testing::SerialEngine>> engines_;
};

bool readsAll(AllFamilies& all, std::size_t i) {
  const PtyFamily& f = families()[i];
  return all.engine(i).rows().size() == f.rows && everyRowReads(all.engine(i), f);
}

TEST(BridgesOverPty, EveryRowShowsItsOwnChannel) {
  AllFamilies all;
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all.engine(i).start(), OpenOk) << families()[i].name;
  EXPECT_TRUE(all.runUntil([&](std::size_t i) { return readsAll(all, i); }, 30000)) << all.describe();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (std::string(families()[i].name) != "F200")  // the F200 is never asked who it is
      EXPECT_NE(all.engine(i).identity(), "") << families()[i].name;
    EXPECT_FALSE(testing::restartLogged(all.engine(i))) << families()[i].name;
  }
}

TEST(BridgesOverPty, SilenceIsMarkedAndReadingsComeBackAfterGarbage) {
  AllFamilies all;
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all.engine(i).start(), OpenOk) << families()[i].name;
  ASSERT_TRUE(all.runUntil([&](std::size_t i) { return readsAll(all, i); }, 30000)) << all.describe();
  all.setFault(sim::Fault::Silence);
  // With the simulator silent, only the watchdog or the reply time-out can mark a row (the log
  // line of the restart may already have been cleared from a busy log).
  EXPECT_TRUE(all.runUntil([&](std::size_t i) { return someRowInvalid(all.engine(i)); }, 35000)) << all.describe();
  all.setFault(sim::Fault::Garbage);
  all.runUntil([](std::size_t) { return false; }, 1500);
  all.setFault(sim::Fault::None);
  EXPECT_TRUE(all.runUntil([&](std::size_t i) { return readsAll(all, i); }, 45000)) << all.describe();
}

}  // namespace
}  // namespace vantrel
