// Seeded random bytes through every instrument's reply path, all seven families: each catalogue
// entry whose window polls an instrument is started on a fake port and fed random chunks, with
// time passing between them so that its replies, time-outs and watchdogs all run. Under the
// sanitizer build any read past a reply is an error; here no instrument may grow rows without
// bound from what it was told.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "devices/bridges/bridge_registry.h"
#include "devices/calibrators/calibrator_registry.h"
#include "devices/framework/instrument_registry.h"
#include "devices/modbus/modbus_registry.h"
#include "devices/readouts/readout_registry.h"
#include "devices/precision/precision_registry.h"
#include "devices/sources/source_registry.h"
#include "devices/thermometers/protocol_rig.h"
#include "devices/thermometers/thermometer_registry.h"
#include "interface/catalogue.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

// More rows than any instrument has (the largest scanners and stacks have under a hundred).
constexpr std::size_t kMostRows = 128;

// Catalogue entries that poll no instrument of their own: the SB250 switchboxes configure the F250
// they sit on, and the video link is a camera.
const std::set<std::string> kNotInstruments = {"ASL SB250 16 Chan Switchbox", "ASL SB250 8 Chan Switchbox",
                                               "Tevra Video Link"};

TEST(ReplyFuzz, EveryInstrumentSurvivesRandomReplies) {
  static const bool registered = (registerThermometers(), registerSources(), registerCalibrators(), registerPrecision(),
                                  registerReadouts(), registerBridges(), registerModbus(), true);
  (void)registered;
  testing_support::ScratchProgramFolder folder("reply-fuzz");
  int instruments = 0;
  std::set<std::string> skipped;
  for (const CatalogueEntry& entry : catalogue()) {
    const InstrumentFactory* factory = instrumentRegistry().find(entry.windowClass);
    // An entry of any family that no family registers fails here rather than going untested.
    if (!factory) {
      skipped.insert(entry.name);
      continue;
    }
    SCOPED_TRACE(entry.name);
    ++instruments;
    testing::ProtocolRig rig((*factory)(entry.name));
    rig.start();
    std::mt19937 rng(20261213u + static_cast<std::uint32_t>(instruments));
    std::uniform_int_distribution<int> byte(0, 255), chunk(1, 48), pause(0, 400);
    for (int i = 0; i < 400; ++i) {
      std::string bytes;
      for (int n = chunk(rng); n > 0; --n) bytes += static_cast<char>(byte(rng));
      // Now and then a line end, so that line-framed protocols see whole replies too.
      if (i % 3 == 0) bytes += i % 2 ? "\r\n" : "\r";
      rig.port.receive(bytes);
      rig.run(pause(rng));
      ASSERT_LE(rig.engine.rows().size(), kMostRows);
    }
    rig.run(20000);  // watchdogs and restarts with the line quiet
    EXPECT_LE(rig.engine.rows().size(), kMostRows);
    rig.engine.close();
  }
  EXPECT_EQ(skipped, kNotInstruments);
  EXPECT_GT(instruments, 20);
}

}  // namespace
}  // namespace vantrel
