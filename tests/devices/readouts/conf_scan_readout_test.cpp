// Cropico 3001 and Accu-Temp II on a fake port: the configure-then-measure cycle, probe output
// measured twice, replies credited only to the row that asked, the reply time-out and scheduled
// waits that Start and Close cancel.
#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"
#include "devices/readouts/conf_scan_readout.h"
#include "support/protocol_rig.h"

namespace vantrel {
namespace {

using testing::ProtocolRig;

struct ConfScanRig : ProtocolRig {
  explicit ConfScanRig(const ConfScanModel& model, std::vector<std::pair<std::string, std::string>> settings = {})
      : ProtocolRig(std::make_unique<ConfScanReadout>(model)) {
    for (const auto& [k, v] : settings) EXPECT_TRUE(engine.instrument().setSetting(k, v));
    engine.instrument().applySettings();
  }
  ConfScanReadout& readout() { return static_cast<ConfScanReadout&>(engine.instrument()); }
  // Start, then answer the identity query.
  void startAndIdentify() {
    // "System:Remote", 500 ms, "*IDN?".
    ASSERT_EQ(start(), OpenOk);
    run(480);
    ASSERT_EQ(port.takeWritten(), "System:Remote\r\n\n");
    run(20);
    ASSERT_EQ(port.takeWritten(), "*IDN?\n");
    answer("TECHNE,ACCU-TEMP II\r\n");
    EXPECT_EQ(engine.identity(), "TECHNE,ACCU-TEMPII");  // spaces are never stored
  }
};

TEST(AccuTemp2, DefaultRowsAndStartSequence) {
  ConfScanRig rig(accuTemp2Model());
  ASSERT_EQ(rig.engine.rows().size(), 2u);
  EXPECT_EQ(rig.engine.rows()[0].name, "A0");
  EXPECT_EQ(rig.engine.rows()[1].name, "B0");
  rig.startAndIdentify();
  EXPECT_EQ(rig.engine.enabledFlags(), (std::vector<bool>{true, true}));
  // The scan begins with the enabled row after row 0; B0 reads its probe output (no unit command).
  EXPECT_EQ(rig.port.takeWritten(), "CONF:CHAN B0\n");
  rig.run(500);
  EXPECT_EQ(rig.port.takeWritten(), "CONF:TEMP:RTD Pt100,1,4,+I,0\n");
  rig.run(1000 + 1000);
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? B0\n\n");
}

TEST(AccuTemp2, ProbeOutputRowIsMeasuredThenFetched) {
  ConfScanRig rig(accuTemp2Model(), {{"B0 Probe", "Thermocouple"}});
  rig.startAndIdentify();
  rig.run(2500);
  rig.port.takeWritten();
  rig.answer("B0,25.050\r\n");
  EXPECT_EQ(rig.value(1), "");  // the measurement's value is not shown
  EXPECT_EQ(rig.port.takeWritten(), "FETCH:VOLT?\n\n");
  rig.answer("B0,1.2951\r\n");
  EXPECT_EQ(rig.value(1), "1.2951");
  EXPECT_EQ(rig.units(1), "Probe");
  // Then A0 (Celsius): its unit command goes out before the measurement.
  EXPECT_EQ(rig.port.takeWritten(), "CONF:CHAN A0\n");
  rig.run(1500);
  EXPECT_EQ(rig.port.takeWritten(), "CONF:TEMP:RTD Pt100,1,4,+I,0\nSENSE:TEMP:UNIT C\n\n");
  rig.run(1000);
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? A0\n\n");
  rig.answer("A0,25.000\n");  // LF only: no digit lost
  EXPECT_EQ(rig.value(0), "25.000");
  EXPECT_EQ(rig.units(0), "C");
}

// The FETCH reply in every form the instruments may give: with a prefix naming the row or the
// quantity, or the bare number SCPI instruments send; the row shows the number either way.
TEST(ConfScanFetch, EveryReplyFormReadsTheProbeOutput) {
  const struct {
    const char* reply;
    const char* shown;
  } forms[] = {
      {"B0,1.2951", "1.2951"}, {"V,1.2951", "1.2951"}, {"1.2951", "1.2951"},
      {"+1.2951", "+1.2951"},  {" 1.2951", "1.2951"},   {"-0.0301", "-0.0301"},
  };
  for (const ConfScanModel* model : {&accuTemp2Model(), &cropico3001Model()}) {
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(model->title) + " / " + form.reply);
      ConfScanRig rig(*model, {{"B0 Probe", "Thermocouple"}});
      rig.startAndIdentify();
      rig.run(2500);
      rig.port.takeWritten();
      rig.answer("B0,25.050\r\n");
      ASSERT_EQ(rig.port.takeWritten(), "FETCH:VOLT?\n\n");
      rig.answer(std::string(form.reply) + "\r\n");
      EXPECT_EQ(rig.value(1), form.shown);
      EXPECT_EQ(rig.units(1), "Probe");
    }
  }
}

TEST(AccuTemp2, BadMeasureReplyMarksTheRowBeforeTheChannelAdvances) {
  const char* const bad[] = {"B0 25.05", "B0,25.0501234567", "B0,ERR", "B0,"};
  for (const char* reply : bad) {
    ConfScanRig rig(accuTemp2Model());
    rig.startAndIdentify();
    rig.run(2500);
    rig.port.takeWritten();
    rig.answer(std::string(reply) + "\r\n");
    EXPECT_EQ(rig.value(1), kInvalidReading) << reply;
    // No FETCH for a measurement that failed: the next channel is configured.
    EXPECT_EQ(rig.port.takeWritten(), "CONF:CHAN A0\n") << reply;
  }
}

TEST(AccuTemp2, OnlyTheAskedRowsReplyIsCredited) {
  ConfScanRig rig(accuTemp2Model(), {{"B Expansion Fitted", "TRUE"}});
  rig.startAndIdentify();
  rig.engine.pressTickColumn(3);  // B2 on
  ASSERT_EQ(rig.engine.rows()[3].name, "B2");
  ASSERT_TRUE(rig.engine.enabledFlags()[3]);
  rig.run(2500);   // B0 measured
  rig.answer("B0,109.7\r\n");
  rig.answer("B0,109.7\r\n");   // FETCH answered; now B2
  rig.port.takeWritten();
  // A reply while the channel is being configured is no reading, nor one that names another row.
  rig.answer("B0,109.7\r\n");
  rig.run(2500);
  ASSERT_EQ(rig.lastWrite(), "MEASURE:CHANNEL? B2\n\n");
  rig.answer("B0,25.050\r\n");
  EXPECT_EQ(rig.value(3), "");
  rig.answer("B2,100.1\r\n");
  rig.answer("B2,107.8\r\n");
  EXPECT_EQ(rig.value(3), "107.8");
  EXPECT_EQ(rig.value(1), "109.7");
}

TEST(AccuTemp2, SilenceMarksTheRowAndMeasuresTheNextWithoutConfiguring) {
  ConfScanRig rig(accuTemp2Model());
  rig.startAndIdentify();
  rig.run(2500);
  rig.answer("B0,100\r\n");
  rig.answer("B0,109.7\r\n");
  rig.run(2500);  // A0 measured, and then nothing comes back
  ASSERT_EQ(rig.lastWrite(), "MEASURE:CHANNEL? A0\n\n");
  rig.port.takeWritten();
  rig.run(accuTemp2Model().replyTimeoutMs + 1100);
  EXPECT_EQ(rig.value(0), kInvalidReading);
  EXPECT_TRUE(rig.logHas("Restarted: "));
  // B0 in probe output: Kelvin, then the measurement; no "CONF:" on this path.
  EXPECT_EQ(rig.port.takeWritten(), "SENSE:TEMP:UNIT K\n\nMEASURE:CHANNEL? B0\n\n");
}

TEST(Cropico3001, SilenceRemeasuresTheSameRow) {
  ConfScanRig rig(cropico3001Model());
  rig.startAndIdentify();
  EXPECT_EQ(rig.port.takeWritten(), "CONF:CHAN B0\n");
  rig.run(300);
  EXPECT_EQ(rig.port.takeWritten(), "CONF:TEMP:RTD Pt100,1,4,+I,0\n");
  rig.run(2000);
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? B0\n\n");
  rig.run(cropico3001Model().replyTimeoutMs + 1100);
  EXPECT_EQ(rig.value(1), kInvalidReading);
  EXPECT_EQ(rig.port.takeWritten(), "MEASURE:CHANNEL? B0\n\n");
}

TEST(Cropico3001, EveryThermocoupleRowSaysZeroUnlessExternal) {
  ConfScanRig rig(cropico3001Model(), {{"A Expansion Fitted", "TRUE"},
                                       {"B0 Probe", "Thermocouple"},
                                       {"B0 Reference Junction Standard", "US/JIS"},
                                       {"B0 Thermocouple Type", "K"}});
  const auto& configs = rig.readout().configStrings();
  ASSERT_EQ(configs.size(), rig.engine.rows().size());
  EXPECT_EQ(configs[5], "CONF:TEMP:TC K,INT,0");
  ConfScanRig accu(accuTemp2Model(), {{"B0 Probe", "Thermocouple"}, {"B0 Reference Junction Standard", "US/JIS"}, {"B0 Thermocouple Type", "K"}});
  EXPECT_EQ(accu.readout().configStrings()[1], "CONF:TEMP:TC K,INT,2");
}

TEST(AccuTemp2, UnitsChosenForARowReachTheInstrument) {
  ConfScanRig rig(accuTemp2Model());
  rig.engine.chooseUnits(1, 1);  // B0 in Fahrenheit
  rig.engine.chooseUnits(1, 7);  // out of range: ignored
  rig.engine.chooseUnits(9, 0);
  rig.startAndIdentify();
  // Start sets the codes back: A0 Celsius, every other row probe output.
  EXPECT_EQ(rig.readout().unitCode(1), 3);
  rig.engine.chooseUnits(1, 1);
  rig.run(1500);
  EXPECT_NE(rig.port.takeWritten().find("SENSE:TEMP:UNIT F\n\n"), std::string::npos);
  rig.run(1000);
  rig.answer("B0,77.09\r\n");
  EXPECT_EQ(rig.value(1), "77.09");
  EXPECT_EQ(rig.units(1), "F");
}

TEST(AccuTemp2, StartAndCloseCancelTheWaits) {
  ConfScanRig rig(accuTemp2Model());
  rig.startAndIdentify();
  rig.run(200);  // inside the wait after "CONF:CHAN B0"
  rig.port.takeWritten();
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(3000);
  // Only the new start's commands: the old channel's configuration never went out.
  EXPECT_EQ(rig.port.takeWritten(), "System:Remote\r\n\n*IDN?\n");
  rig.answer("TECHNE\r\n");
  rig.run(200);
  rig.engine.close();
  rig.run(5000);
  EXPECT_EQ(rig.port.takeWritten(), "CONF:CHAN B0\nSYSTEM:LOCAL\n");
  EXPECT_FALSE(rig.port.isOpen());
}

}  // namespace
}  // namespace vantrel
