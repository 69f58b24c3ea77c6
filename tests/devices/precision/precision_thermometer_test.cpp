// The RT-37 family against the simulator, in simulated time: box channels, configuration
// strings, the replies that are and are not credited, boxes that cannot switch or are removed.
#include "devices/precision/precision_thermometer.h"

#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/precision/box_bench.h"
#include "devices/thermometers/scan_rig.h"

namespace vantrel {
namespace {

using testing::BoxBench;
using testing::ScanRig;

double number(const std::string& text) { return parseUserFloat(text).value_or(-99999); }

const std::string kBoxA = BoxBench::caption(BoxKind::PRT, "COM5");
const std::string kBoxB = BoxBench::caption(BoxKind::TC, "COM6");

// An RT-37 with a PRT master and a thermocouple slave on input A and a thermocouple master on B.
struct Rt37WithBoxes {
  explicit Rt37WithBoxes(const sim::Options& options = {}) : rt(bench.thermometer(rt37Model(), options)) {
    Switchbox& a = bench.box(BoxKind::PRT, "A", "COM5");
    Switchbox& b = bench.box(BoxKind::TC, "B", "COM6");
    EXPECT_TRUE(a.setSetting("Channels", "16"));
    EXPECT_TRUE(a.setSetting("Channel 12 Type", "N"));
    EXPECT_TRUE(a.setSetting("Channel 3 Standard", "US/JIS"));
    EXPECT_TRUE(b.setSetting("Channel 2 Type", "J"));
    EXPECT_TRUE(rt.setSetting("Channel A Switchbox", kBoxA));
    EXPECT_TRUE(rt.setSetting("Channel A Slave Switchbox", "Thermocouple"));
    EXPECT_TRUE(rt.setSetting("Channel B Switchbox", kBoxB));
    rt.applySettings();
  }
  BoxBench bench;
  PrecisionThermometer& rt;
};

TEST(Rt37WithBoxes, EveryRowReadsTheChannelItsBoxSelected) {
  for (const char* late : {"0", "1"}) {
    // late=1: each reading is repeated 1.5 s later, while the next row settles; it must land on no row.
    Rt37WithBoxes f(sim::Options{{"late", late}});
    DeviceEngine& e = f.bench.engine();
    ASSERT_EQ(e.start(), OpenOk);
    ASSERT_EQ(e.rows().size(), 24u);
    for (int r = 1; r < 24; ++r) e.chooseUnits(r, r == 1 ? 3 : 0);  // A2 keeps the probe output
    ASSERT_TRUE(f.bench.runUntil(120000, [&] { return f.bench.allRead(); })) << late;
    for (int n = 1; n <= 16; ++n) {
      if (n == 2) continue;
      EXPECT_NEAR(number(f.bench.value(n - 1)), 25.0 + n, 1e-6) << "A" << n << " late=" << late;
    }
    // A2's probe output is its own channel's resistance.
    EXPECT_NEAR(number(f.bench.value(1)), 100.0 * (1 + 0.00385 * 27.0), 1e-3);
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(number(f.bench.value(15 + n)), 75.0 + n, 1e-6) << "B" << n << " late=" << late;
    EXPECT_EQ(e.rows()[0].units, "C");
    EXPECT_EQ(e.rows()[1].units, "Probe");
  }
}

TEST(Rt37WithBoxes, SlaveChannelsAreSwitchedAndConfiguredAsTheSlaveBox) {
  Rt37WithBoxes f;
  ASSERT_EQ(f.bench.engine().start(), OpenOk);
  ASSERT_TRUE(f.bench.runUntil(120000, [&] { return f.bench.allRead(); }));
  const std::string& boxA = f.bench.units[1]->transcript;
  const std::string& meter = f.bench.units[0]->transcript;
  EXPECT_NE(boxA.find("C12T"), std::string::npos);
  EXPECT_NE(boxA.find("C08R"), std::string::npos);
  EXPECT_EQ(boxA.find("C17"), std::string::npos);
  // Channel 12 is a slave thermocouple channel of a PRT master: "CONF:TEMP:TC " with its type.
  EXPECT_NE(meter.find("CONF:CHAN A0\nCONF:TEMP:TC N,INT,0\n"), std::string::npos);
  EXPECT_NE(meter.find("CONF:TEMP:RTD Pt100,2,4,+I,0\n"), std::string::npos);  // A3, US/JIS
  EXPECT_NE(meter.find("CONF:CHAN B0\nCONF:TEMP:TC J,INT,0\n"), std::string::npos);
  EXPECT_NE(meter.find("System:Remote\r\n\n"), std::string::npos);
  // The configuration strings: one per row, for every one of the 24.
  const auto strings = f.rt.configurationStrings();
  ASSERT_EQ(strings.size(), 24u);
  EXPECT_EQ(strings[11], "CONF:TEMP:TC N,INT,0");
  EXPECT_EQ(strings[0], "CONF:TEMP:RTD Pt100,1,4,+I,0");
  // The configuration query's answer ("CONF,999.0") was never taken for a reading.
  for (const auto& r : f.bench.engine().rows()) EXPECT_NE(r.value, "999.0") << r.name;
}

TEST(Rt37WithBoxes, ABoxThatCannotSwitchGivesItsRowsMinus1000) {
  Rt37WithBoxes f;
  f.bench.units[1]->port.openResult = OpenHardwareNotAvailable;  // box A's port fails to open
  ASSERT_EQ(f.bench.engine().start(), OpenOk);
  for (int r = 16; r < 24; ++r) f.bench.engine().chooseUnits(r, 0);
  ASSERT_TRUE(f.bench.runUntil(120000, [&] { return f.bench.allRead(); }));
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(f.bench.value(n - 1), kInvalidReading) << "A" << n;
  for (int n = 1; n <= 8; ++n) EXPECT_NEAR(number(f.bench.value(15 + n)), 75.0 + n, 1e-6) << "B" << n;
  EXPECT_EQ(f.bench.units[0]->transcript.find("MEASURE:CHANNEL? A0"), std::string::npos);
}

// Records every reading as it is published, before any restart renames the rows.
struct PublishedLog : EngineListener {
  explicit PublishedLog(DeviceEngine& e) : engine(e) {}
  void readingPublished(int row) override { seen.push_back(engine.rows()[static_cast<std::size_t>(row)]); }
  DeviceEngine& engine;
  std::vector<ChannelRow> seen;
};

TEST(Rt37WithBoxes, RemovingABoxDuringTheSettlingWaitMarksItsRowsAndRestarts) {
  Rt37WithBoxes f;
  DeviceEngine& e = f.bench.engine();
  PublishedLog published(e);
  e.setListener(&published);
  ASSERT_EQ(e.start(), OpenOk);
  // A3's configuration string has gone out: the input is settling.
  auto& meter = f.bench.units[0]->transcript;
  ASSERT_TRUE(f.bench.runUntil(60000, [&] { return meter.find("CONF:TEMP:RTD Pt100,2,") != std::string::npos; }));
  meter.clear();
  published.seen.clear();

  f.bench.boxes.remove(kBoxA);

  std::size_t marked = 0;
  for (const auto& r : published.seen)
    if (r.name[0] == 'A' && r.value == kInvalidReading) ++marked;
  EXPECT_EQ(marked, 16u);
  EXPECT_EQ(f.rt.switchboxChoices().input("A")->master, kNoBox);
  EXPECT_EQ(f.rt.switchboxChoices().input("A")->slave, kNoBox);
  EXPECT_EQ(f.rt.switchboxChoices().input("B")->master, kBoxB);
  ASSERT_EQ(e.rows().size(), 9u);  // restarted: "A0" and B1..B8
  EXPECT_EQ(e.rows()[0].name, "A0");
  EXPECT_TRUE(f.bench.units[0]->port.written.starts_with("System:Remote")) << f.bench.units[0]->port.written;
  // The cancelled wait sends nothing for the removed box's row.
  f.bench.run(400);
  EXPECT_EQ(meter.find("MEASURE:CHANNEL?"), std::string::npos) << meter;
  ASSERT_TRUE(f.bench.runUntil(60000, [&] { return !f.bench.value(0).empty() && !f.bench.value(8).empty(); }));
  EXPECT_NE(f.bench.value(8), kInvalidReading);
  // The box still routes its last channel to input A; A0 now reads whatever that is.
  EXPECT_NE(f.bench.value(0), kInvalidReading);
  e.setListener(nullptr);
}

TEST(Rt37Boxes, OneBoxCannotBeTheMasterOfBothInputs) {
  BoxBench bench;
  PrecisionThermometer& rt = bench.thermometer(rt37Model());
  bench.box(BoxKind::PRT, "A", "COM5");
  EXPECT_TRUE(rt.setSetting("Channel A Switchbox", kBoxA));
  EXPECT_FALSE(rt.setSetting("Channel B Switchbox", kBoxA));
  EXPECT_EQ(rt.switchboxChoices().chooseMaster("B", kBoxA), Message(36));
  EXPECT_EQ(rt.switchboxChoices().input("B")->master, kNoBox);
  // "None" clears the slave with it.
  EXPECT_TRUE(rt.setSetting("Channel A Slave Switchbox", "Pt100"));
  EXPECT_TRUE(rt.setSetting("Channel A Switchbox", "None"));
  EXPECT_EQ(rt.switchboxChoices().input("A")->slave, kNoBox);
  // Without a master a slave adds no rows.
  EXPECT_TRUE(rt.setSetting("Channel B Slave Switchbox", "Pt100"));
  EXPECT_EQ(rt.switchboxChoices().channelCount("B"), 0);
  EXPECT_FALSE(rt.setSetting("Channel B Slave Switchbox", "Slave"));
}

TEST(Rt37Boxes, RelinkTurnsCaptionsThatNoLongerExistIntoNone) {
  BoxBench bench;
  PrecisionThermometer& rt = bench.thermometer(rt37Model());
  bench.box(BoxKind::TC, "B", "COM6");
  // As restored from a file whose box on COM9 is gone.
  EXPECT_TRUE(rt.setSetting("Channel A Switchbox", "Brenlow PRT Switch on COM9"));
  EXPECT_TRUE(rt.setSetting("Channel A Slave Switchbox", "Pt100"));
  EXPECT_TRUE(rt.setSetting("Channel B Switchbox", kBoxB));
  rt.relinkSwitchboxes();
  EXPECT_EQ(rt.switchboxChoices().input("A")->master, kNoBox);
  EXPECT_EQ(rt.switchboxChoices().input("A")->slave, kNoBox);
  EXPECT_EQ(rt.switchboxChoices().input("B")->master, kBoxB);
  ASSERT_EQ(bench.engine().rows().size(), 9u);
  EXPECT_EQ(bench.engine().rows()[0].name, "A0");
  EXPECT_EQ(bench.engine().rows()[1].name, "B1");
}

TEST(Rt37Boxes, AddPlacesABoxThroughTheSelectorAndChoosesIt) {
  BoxBench bench;
  PrecisionThermometer& rt = bench.thermometer(rt37Model());
  bench.boxes.setPlacer([&](const std::string& port, BoxKind kind, std::string& refusal) -> std::string {
    if (port == "COM5") {
      refusal = "COM5 is already occupied by Dostmann 600";
      return {};
    }
    bench.box(kind, "A", port);
    return BoxBench::caption(kind, port);
  });
  auto& choices = rt.switchboxChoices();
  std::string message;
  EXPECT_FALSE(choices.addBox("A", bench.boxes, message));
  EXPECT_EQ(message, "Choose the serial port of the switchbox first.");
  EXPECT_TRUE(rt.setSetting("Channel A Master Switchbox Port", "COM5"));
  EXPECT_FALSE(choices.addBox("A", bench.boxes, message));
  EXPECT_EQ(message, "COM5 is already occupied by Dostmann 600");
  EXPECT_EQ(choices.input("A")->master, kNoBox);
  EXPECT_TRUE(rt.setSetting("Channel A Master Switchbox Port", "COM7"));
  EXPECT_TRUE(rt.setSetting("Channel A Master Switchbox Kind", "Thermocouple"));
  EXPECT_TRUE(choices.addBox("A", bench.boxes, message)) << message;
  EXPECT_EQ(choices.input("A")->master, BoxBench::caption(BoxKind::TC, "COM7"));
}

// --- the exchange, reply by reply -----------------------------------------------------------

struct Rt37Alone : ScanRig {
  Rt37Alone() : ScanRig(std::make_unique<PrecisionThermometer>(rt37Model())) {}
  // Start up to the first measurement of A0.
  void startScan() {
    EXPECT_EQ(engine.start(), OpenOk);
    EXPECT_EQ(sent(), "System:Remote\r\n\n");
    advance(500);
    EXPECT_EQ(sent(), "*IDN?\n");
    reply("BRENLOW,RT-37,1,2\n");
    EXPECT_EQ(engine.identity(), "BRENLOW,RT-37,1,2");
    advance(300);
    EXPECT_EQ(sent(), "CONF:CHAN A0\nCONF?\n");
    reply("PT100,1,4,+I,0\n");
    advance(300);
    EXPECT_EQ(sent(), "CONF:CHAN B0\nCONF?\n");
    reply("TC,K,EXT,0\n");
    advance(300);
    EXPECT_EQ(sent(), "CONF:CHAN A0\nMEASURE:CHANNEL? A0\n");
  }
};

TEST(Rt37Exchange, RepliesAreCutOnlyAtTheLineEndAndProbeRowsFetch) {
  Rt37Alone rig;
  rig.startScan();
  rig.reply("A0,25.123\n");  // LF only: no digit lost
  EXPECT_EQ(rig.value(0), "25.123");
  EXPECT_EQ(rig.units(0), "C");
  EXPECT_EQ(rig.sent(), "");  // B0 reads probe output: no unit command
  rig.advance(1300);
  EXPECT_EQ(rig.sent(), "CONF:CHAN B0\nMEASURE:CHANNEL? B0\n");
  rig.reply("B0,3.5\r\n");
  // Input B answered "TC" to "CONF?": the probe output is a voltage.
  EXPECT_EQ(rig.sent(), "FETCH:VOLT?\n");
  rig.reply("V, 0.0012\r\n");
  EXPECT_EQ(rig.value(1), "0.0012");
  EXPECT_EQ(rig.units(1), "Probe");
  EXPECT_EQ(rig.sent(), "SENSE:TEMP:UNIT C\n\n");
}

// FETCH answered with the bare number, as SCPI instruments do, or with another prefix: the same
// probe output.
TEST(Rt37Exchange, FetchRepliesWithOrWithoutAPrefixAreRead) {
  for (const char* fetched : {"0.0012\n", "V,0.0012\n", "B0,0.0012\r\n", "+0.0012\n"}) {
    SCOPED_TRACE(fetched);
    Rt37Alone rig;
    rig.startScan();
    rig.reply("A0,25.123\n");
    rig.advance(1300);
    rig.sent();
    rig.reply("B0, +3.5\r\n");
    ASSERT_EQ(rig.sent(), "FETCH:VOLT?\n");
    rig.reply(fetched);
    EXPECT_EQ(std::stod(rig.value(1)), 0.0012);
    EXPECT_EQ(rig.units(1), "Probe");
  }
}

TEST(Rt37Exchange, AnUnreadableReplyMarksTheMeasuredRowAndTheScanMovesOn) {
  for (const char* bad : {"A0 25.1\n", "A0,twenty\n", "A0,1234567.12345\n", "A0,\n"}) {
    Rt37Alone rig;
    rig.startScan();
    rig.reply(bad);
    EXPECT_EQ(rig.value(0), kInvalidReading) << bad;
    EXPECT_EQ(rig.engine.activeChannel(), 0) << bad;
    rig.advance(1300);
    EXPECT_EQ(rig.engine.activeChannel(), 1) << bad;
    EXPECT_NE(rig.sent().find("MEASURE:CHANNEL? B0"), std::string::npos) << bad;
  }
}

TEST(Rt37Exchange, RepliesWhileNoMeasurementIsOnTheWireAreDropped) {
  Rt37Alone rig;
  rig.startScan();
  rig.reply("A0,25.000\n");
  rig.reply("A0,66.000\n");  // a second answer, after the row was read
  EXPECT_EQ(rig.value(0), "25.000");
  EXPECT_EQ(rig.value(1), "");
  rig.advance(1300);
  rig.sent();
  rig.reply("B0,5\n");
  rig.reply("V,0.5\n");
  EXPECT_EQ(rig.value(1), "0.5");
}

TEST(Rt37Exchange, ExpansionRowsAreConfiguredAndMeasuredAsTheirChannel) {
  ScanRig rig(std::make_unique<PrecisionThermometer>(rt37Model()));
  auto& rt = static_cast<PrecisionThermometer&>(rig.engine.instrument());
  ASSERT_TRUE(rt.setSetting("Expansion plus Switchboxes", "TRUE"));
  rt.applySettings();
  ASSERT_EQ(rig.engine.rows().size(), 6u);
  ASSERT_EQ(rig.engine.start(), OpenOk);
  for (int r : {0, 1, 3, 4, 5}) rig.engine.pressTickColumn(r);  // only AS1 stays enabled
  rig.advance(500);
  rig.reply("ID\n");
  rig.advance(300);
  rig.reply("PT100\n");
  rig.advance(300);
  rig.sent();
  rig.reply("PT100\n");
  rig.advance(300);
  EXPECT_EQ(rig.sent(), "CONF:CHAN A1\nMEASURE:CHANNEL? A1\n");
  rig.reply("A1,30.25\n");
  EXPECT_EQ(rig.value(2), "30.25");
  EXPECT_EQ(rig.units(2), "C");
}

TEST(Rt37Exchange, SilenceIsMarkedAndTheMeasurementAskedAgain) {
  Rt37Alone rig;
  rig.startScan();
  rig.advance(15500);  // no answer to "MEASURE:CHANNEL? A0"
  EXPECT_EQ(rig.value(0), kInvalidReading);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  rig.advance(1500);
  EXPECT_NE(rig.sent().find("MEASURE:CHANNEL? B0"), std::string::npos);
}

TEST(Rt37Exchange, ClosingSendsLocal) {
  Rt37Alone rig;
  rig.startScan();
  rig.sent();
  rig.engine.close();
  EXPECT_EQ(rig.port.written, "SYSTEM:LOCAL\n");
}

// --- the other members ------------------------------------------------------------------

TEST(GetDataMembers, ChannelBBoxRowsReadT2AndInputAReadsT1) {
  for (const PrecisionModel* model : {&rt32Model(), &rt52Model()}) {
    BoxBench bench;
    PrecisionThermometer& t = bench.thermometer(*model);
    bench.box(BoxKind::PRT, "B", "COM6");
    EXPECT_FALSE(t.setSetting("Channel A Switchbox", kBoxB)) << model->catalogueName;  // only B carries boxes
    EXPECT_TRUE(t.setSetting("Channel B Switchbox", BoxBench::caption(BoxKind::PRT, "COM6")));
    t.applySettings();
    ASSERT_EQ(bench.engine().rows().size(), 9u);
    ASSERT_EQ(bench.engine().start(), OpenOk);
    for (int r = 1; r < 8; ++r) bench.engine().chooseUnits(r, 0);  // B8 keeps the probe output
    ASSERT_TRUE(bench.runUntil(120000, [&] { return bench.allRead(); })) << model->catalogueName;
    EXPECT_NEAR(number(bench.value(0)), 25.0, 1e-6);
    for (int n = 1; n <= 7; ++n) EXPECT_NEAR(number(bench.value(n)), 75.0 + n, 1e-6) << model->catalogueName << n;
    EXPECT_NEAR(number(bench.value(8)), 100.0 * (1 + 0.00385 * 83.0), 1e-3);
    EXPECT_EQ(bench.engine().rows()[8].units, "Probe");
    EXPECT_TRUE(bench.units[0]->transcript.starts_with(std::string(model->startCommand) + "\r\n"));
    EXPECT_EQ(bench.engine().info().serial.dataBits, 7);
  }
}

TEST(Martel3001, SendsSensorReferenceAndMeasureBeforeVal) {
  BoxBench bench;
  PrecisionThermometer& m = bench.thermometer(martel3001Model());
  ASSERT_TRUE(m.setSetting("Sensor", "Thermocouple"));
  ASSERT_TRUE(m.setSetting("Thermocouple Type", "T"));
  ASSERT_TRUE(m.setSetting("External Cold Junction", "TRUE"));
  EXPECT_FALSE(m.setSetting("CJC Reference Temperature", "abc"));
  EXPECT_FALSE(m.setSetting("CJC Reference Temperature", "1e3"));
  ASSERT_TRUE(m.setSetting("CJC Reference Temperature", "23.5"));
  ASSERT_EQ(bench.engine().start(), OpenOk);
  ASSERT_TRUE(bench.runUntil(20000, [&] { return !bench.value(0).empty(); }));
  EXPECT_NEAR(number(bench.value(0)), 25.0, 1e-6);
  EXPECT_TRUE(bench.units[0]->transcript.starts_with(
      "TSENS_TYPE TC\nTC_TYPE T\nTC_REF EXT\nCJC_REF_TEMP 23.5\nTC_MEAS CEL\nVAL?\n"))
      << bench.units[0]->transcript;
}

TEST(Martel3001, TheColdJunctionTemperatureDefaultsTo22_123) {
  PrecisionThermometer m(martel3001Model());
  bool found = false;
  for (const auto& d : m.settings()) {
    if (d.name != "CJC Reference Temperature") continue;
    found = true;
    EXPECT_EQ(d.value, "22.123");
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vantrel
