// Each calibrator's exchange on a fake port and a hand-driven clock: what it writes and when,
// what a reply does to the rows, how a set-point goes out, and the faults mended on the way.
#include <gtest/gtest.h>

#include "base/text_tables.h"
#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/jofra_frame.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/mensor_cpc3000.h"
#include "devices/calibrators/techne_block.h"
#include "devices/calibrators/tecal_700.h"
#include "devices/sources/source_rig.h"

namespace vantrel {
namespace {

using testing::SeparatorScope;
using testing::SourceRig;

// --- Techne ---------------------------------------------------------------------------------------

TEST(TechneCycle, OnlyTheSetpointHandedOverBySendIsWrittenAByteEvery20Ms) {
  SeparatorScope scope(',');
  // Built as the H-Block, so the block starts in the H-series and sends set-points with the letter
  // S.
  SourceRig rig(std::make_unique<TechneBlock>("Techne H-Block"));
  rig.start();
  // Start writes the block-temperature request T.
  EXPECT_EQ(rig.written(), "T");
  rig.answer("TB25.31\r\n");
  EXPECT_EQ(rig.value(1), "25,31");
  EXPECT_EQ(rig.units(1), "CEL");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  EXPECT_EQ(rig.written(), "T");  // step 1 with no set-point handed over
  // A field being typed is never written.
  rig.engine.setSetpointField("3");
  rig.answer("TB25.32\r\n");
  rig.answer("TB25.33\r\n");
  // Each TB reply is followed by another T. The typed field "3" never goes out, because only send
  // hands a set-point over.
  EXPECT_EQ(rig.written(), "TT");
  ASSERT_EQ(rig.send("37,5"), "");
  rig.answer("TB25.34\r\n");  // now step 0
  EXPECT_EQ(rig.written(), "T");
  rig.answer("TB25.35\r\n");  // step 1: the set-point, paced
  // Only the first byte is written at once; the rest follow one every 20 ms. After 100 ms six
  // bytes, "S+0037", are out. 200 ms later all eleven are out, ending in CR LF.
  EXPECT_EQ(rig.port.written, "S");
  rig.run(100);
  EXPECT_EQ(rig.port.written, "S+0037");
  rig.run(200);
  EXPECT_EQ(rig.port.writes.size(), 11u);
  EXPECT_EQ(rig.written(), "S+0037.50\r\n");
  // The block's echo of the set-point fills row 0 and makes it the active row.
  rig.answer("S37.50\r\n");
  EXPECT_EQ(rig.value(0), "37,50");
  EXPECT_EQ(rig.engine.activeChannel(), 0);
}

TEST(TechneCycle, TheSeriesChoosesTheSetpointLetter) {
  // The plain Block catalogue name starts outside the H-series, so set-points use the letter o.
  SourceRig rig(std::make_unique<TechneBlock>("Techne Block"));
  auto& techne = static_cast<TechneBlock&>(rig.engine.instrument());
  EXPECT_FALSE(techne.hSeries());
  rig.start();
  rig.written();
  rig.send("-5");
  rig.answer("TB25.00\r\n");
  rig.run(300);
  EXPECT_EQ(rig.written(), "o-0005.00\r\n");
  rig.answer("S-5.00\r\n");  // not this series' letter: no reading
  EXPECT_EQ(rig.value(0), "");
  // After the switch to the H-series, the -5 set-point is written again after the next T, now with
  // S.
  ASSERT_TRUE(techne.setSetting(TechneBlock::kHSeries, "TRUE"));
  rig.run(100);
  rig.answer("TB25.00\r\n");
  rig.run(300);
  EXPECT_EQ(rig.written(), "TS-0005.00\r\n");
  EXPECT_EQ(rig.send("10000"), "10000 does not fit the block's set-point (-9999.99 to 9999.99).");
}

TEST(TechneSettings, HSeriesReadsEveryStoredOnOffFormAndNothingElse) {
  // Only "1", "true", "0" and "false" are taken, and case matters. A refused value leaves the
  // default: H-series for "Techne H-Block", not H-series for "Techne Block". The page shows TRUE
  // or FALSE.
  struct Case { const char* catalogueName; const char* value; bool taken; bool hSeries; };
  const Case cases[] = {
      {"Techne Block", "1", true, true},       {"Techne Block", "true", true, true},
      {"Techne H-Block", "0", true, false},    {"Techne H-Block", "false", true, false},
      {"Techne Block", "yes", false, false},   {"Techne H-Block", "off", false, true},
      {"Techne H-Block", "", false, true},     {"Techne Block", "True", false, false},
  };
  for (const Case& c : cases) {
    TechneBlock techne(c.catalogueName);
    EXPECT_EQ(techne.setSetting(TechneBlock::kHSeries, c.value), c.taken) << c.catalogueName << " " << c.value;
    EXPECT_EQ(techne.hSeries(), c.hSeries) << c.catalogueName << " " << c.value;
    const auto page = techne.settings();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].value, c.hSeries ? "TRUE" : "FALSE");
  }
}

// --- Tecal 700 ------------------------------------------------------------------------------------

TEST(TecalCycle, IdentifiesOnceThenReadsSetpointAndBlockInTurn) {
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<Tecal700>());
  rig.start();
  // Start writes six 0x03 bytes. The identity frame follows somewhere between 90 and 390 ms later.
  // After that, each reply is followed 300 ms on by the next read, alternating s (set-point, row
  // 0) and A (block, row 1).
  EXPECT_EQ(rig.written(), std::string(6, '\x03'));
  rig.run(90);
  EXPECT_EQ(rig.written(), "");
  rig.run(300);
  EXPECT_EQ(rig.written(), "\x02I0000000\x03");
  rig.answer("TECAL 700 V2\r\n");
  EXPECT_EQ(rig.engine.identity(), "TECAL 700 V2");
  rig.run(300);
  EXPECT_EQ(rig.written(), "\x02s0000000\x03");
  rig.answer("s=2500\r\n");
  EXPECT_EQ(rig.value(0), "25,00");
  EXPECT_EQ(rig.units(0), "\xB0" "C");
  rig.run(300);
  EXPECT_EQ(rig.written(), "\x02" "A0000000\x03");
  rig.answer("A=2498\r\n");
  EXPECT_EQ(rig.value(1), "24,98");
  rig.run(300);
  EXPECT_EQ(rig.written(), "\x02s0000000\x03");  // 1, 2, 1, ...
  rig.answer("s=25x0\r\n");  // no number: the row keeps its value
  EXPECT_EQ(rig.value(0), "25,00");
}

TEST(TecalCycle, SetpointCodeGoesOutAfterTheNextReplyThenTheBlockIsLeftASecond) {
  SourceRig rig(std::make_unique<Tecal700>());
  rig.start();
  rig.run(400);
  rig.answer("TECAL 700 V2\r\n");
  rig.run(300);
  rig.written();
  ASSERT_EQ(rig.send("25.1"), "");
  // The prepared code for 25.1 is 2510 = 0x09CE, giving CE 09 00 00. It shows at once but is held
  // until the next reply.
  EXPECT_EQ(rig.engine.statusLine(), "CE090000");  // shown on the "Controls" page
  EXPECT_EQ(rig.written(), "");                      // pending until the next reply
  rig.answer("s=2500\r\n");
  rig.run(400);
  EXPECT_EQ(rig.written(), "\x02SCE090000\x03");
  rig.port.receive("S OK\r\n");  // whatever the block says meanwhile is purged
  rig.run(800);
  // The block is left alone after the set-point. The block read A comes only between 800 and 1300
  // ms later, and row 1 stays empty.
  EXPECT_EQ(rig.written(), "");
  rig.run(500);
  EXPECT_EQ(rig.written(), "\x02" "A0000000\x03");
  EXPECT_EQ(rig.value(1), "");
}

TEST(TecalSetpoint, RangeAndNumberAreCheckedWithTheBlocksOwnMessages) {
  SourceRig rig(std::make_unique<Tecal700>());
  // 10 and 700 are accepted, while 700.01 and 9.99 get the range message. Text that is not a
  // number gets a separate message.
  const std::string range = "Please enter values between 0\xB0" "C and 700\xB0" "C";
  EXPECT_EQ(rig.send("700"), "");
  EXPECT_EQ(rig.send("10"), "");
  EXPECT_EQ(rig.send("700.01"), range);
  EXPECT_EQ(rig.send("9.99"), range);
  EXPECT_EQ(rig.send("abc"), "Invalid Temeperature");
  // Refusals leave the last accepted set-point prepared: 10 is 1000 = 0x03E8, giving E8 03 00 00.
  EXPECT_EQ(static_cast<Tecal700&>(rig.engine.instrument()).preparedCode(), "E8030000");  // 10 stays prepared
}

// --- Jofra ----------------------------------------------------------------------------------------

std::string jofraReply(float setpoint, float block) {
  // Builds a framed read reply: 00 03, then the set-point and block floats, each big-endian.
  std::string m("\x00\x03", 2);
  for (float v : {setpoint, block}) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) m += static_cast<char>(bits >> shift);
  }
  return jofraFrame(m);
}

TEST(JofraCycle, ConnectsReadsAndBelievesOnlyWholeFrames) {
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<JofraCtc>());
  rig.start();
  EXPECT_EQ(rig.written(), JofraCtc::connectFrame());
  rig.answer(jofraFrame(std::string("\x00\x01", 2)));  // the acknowledgement changes nothing
  rig.run(240);
  EXPECT_EQ(rig.written(), "");
  rig.run(20);
  // The read frame goes out between 240 and 260 ms after the acknowledgement.
  EXPECT_EQ(rig.written(), std::string("\x00\x03\x00\x0A\x04", 5));
  EXPECT_TRUE(rig.logHas("<0><3><0><10><4>"));
  rig.answer(jofraReply(37.5f, 8.25f));  // 8.25 holds a 04 byte: escaped on the line
  EXPECT_EQ(rig.value(0), "37,50");
  EXPECT_EQ(rig.value(1), "8,25");
  // A good read reply triggers the next read at once.
  EXPECT_EQ(rig.written(), JofraCtc::readFrame());
  std::string damaged = jofraReply(40.0f, 41.0f);
  // Flipping one bit in the set-point float makes the CRC fail. The rows keep their values and no
  // further read is sent.
  damaged[3] ^= 0x01;
  rig.answer(damaged);
  EXPECT_EQ(rig.value(0), "37,50");
  EXPECT_EQ(rig.written(), "");
}

TEST(JofraCycle, SetpointFrameGoesOutAtOnceEscaped) {
  SourceRig rig(std::make_unique<JofraCtc>());
  rig.start();
  rig.run(300);
  rig.written();
  ASSERT_EQ(rig.send("8.25"), "");
  // The same escaped frame as in the codec tests goes out at once. The log holds both the spaced
  // message bytes and the wire bytes.
  const std::string frame("\x00\x1B\xFC\x41\x1B\xFC\x00\x00\x15\xAE\x04", 11);
  EXPECT_EQ(rig.written(), frame);
  EXPECT_TRUE(rig.logHas("<0> <4> <65> <4> <0> <0>"));
  EXPECT_TRUE(rig.logHas("<0> <27> <252> <65> <27> <252> <0> <0> <21> <174> <4>"));
}

TEST(JofraCycle, SilenceShowsInvalidRowsAndReconnects) {
  SourceRig rig(std::make_unique<JofraCtc>());
  rig.start();
  rig.run(300);
  rig.answer(jofraReply(30.0f, 29.0f));
  rig.written();
  rig.run(6100);  // the poll timer ticks every second: the first tick more than 5 s after the read
  EXPECT_EQ(rig.value(0), "-1000");
  EXPECT_EQ(rig.value(1), "-1000");
  // The silent port is closed and opened again, and the connect frame starts the exchange over.
  EXPECT_EQ(rig.port.openCount, 2);
  EXPECT_EQ(rig.written().substr(0, 5), JofraCtc::connectFrame());
}

// --- ASL ------------------------------------------------------------------------------------------

TEST(AslCycle, PollsInTurnAndASetpointIsFollowedByL01SIAndAFreshStart) {
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<AslBlock>());
  rig.start();
  // Start applies 7 data bits, even parity and 4800 baud before the first request.
  EXPECT_EQ(rig.port.applied.dataBits, 7);
  EXPECT_EQ(rig.port.applied.parity, Parity::Even);
  EXPECT_EQ(rig.port.applied.baudRate, 4800);
  EXPECT_EQ(rig.written(), "L01S?*");
  rig.answer("L01S 03751 0*");  // blanks are not stored
  EXPECT_EQ(rig.value(0), "37,5");
  EXPECT_EQ(rig.written(), "L01M?*");
  // The scan moves to row 1 after a set-point reply.
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  rig.answer("L01M?*");
  // An echoed question has no digits, so row 1 shows -1000 and the scan returns to the set-point.
  EXPECT_EQ(rig.value(1), "-1000");
  EXPECT_EQ(rig.written(), "L01S?*");

  ASSERT_EQ(rig.send("25"), "");
  // The set-point command goes out at once. "L01SI*" follows 190–210 ms later, and about 200 ms
  // after that the port is reopened and polling starts over.
  EXPECT_EQ(rig.written(), "L01S#02501*");
  rig.run(190);
  EXPECT_EQ(rig.written(), "");
  rig.run(20);
  EXPECT_EQ(rig.written(), "L01SI*");
  rig.run(200);
  EXPECT_EQ(rig.port.openCount, 2);
  EXPECT_EQ(rig.written(), "L01S?*");
}

TEST(AslSetpoint, ValuesBeyondFourDigitsAreRefusedNotWrapped) {
  SourceRig rig(std::make_unique<AslBlock>());
  rig.start();
  rig.written();
  // Refused values are never written.
  EXPECT_EQ(rig.send("1000"), "1000 does not fit the block's four digits (-999.9 to 999.9).");
  EXPECT_EQ(rig.send("999.96"), "999.96 does not fit the block's four digits (-999.9 to 999.9).");
  EXPECT_EQ(rig.written(), "");
  EXPECT_EQ(rig.send("0"), "");
  EXPECT_EQ(rig.written(), "L01S#00006*");
}

// --- Druck ----------------------------------------------------------------------------------------

TEST(DruckCycle, SerialNumberOnceThenSetpointAndBlockInTurn) {
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<DruckDbc>());
  rig.start();
  EXPECT_EQ(rig.written(), "*00SN?\r\n");
  rig.answer("*00SN=DBC0417\n\r");
  // The serial reply ends in LF CR, and the identity is built from the text after '='.
  EXPECT_EQ(rig.engine.identity(), "Serial No: DBC0417");
  EXPECT_EQ(rig.written(), "*00OP?\r\n");
  rig.answer("*00OP=25.000\r\n");  // CR LF the wrong way round: not a reply yet
  EXPECT_EQ(rig.written(), "");
  // The purge drops the unterminated text so that the next line parses on its own.
  rig.engine.purgeInput();
  rig.answer("*00OP=25.000\n\r");
  EXPECT_EQ(rig.value(0), "25,000");
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  EXPECT_EQ(rig.written(), "*00OR?\r\n");
  // A leading blank in the value is accepted.
  rig.answer("*00OR= 24.998\n\r");
  EXPECT_EQ(rig.value(1), "24,998");
  EXPECT_EQ(rig.written(), "*00OP?\r\n");
}

TEST(DruckSetpoint, ABadTextKeepsThePollGoing) {
  SourceRig rig(std::make_unique<DruckDbc>());
  rig.start();
  rig.answer("*00SN=DBC0417\n\r");
  rig.written();
  // A bad text returns a message and leaves the poll timer running.
  EXPECT_EQ(rig.send("abc"), Message(27));
  EXPECT_TRUE(rig.engine.timerEnabled());
  rig.answer("*00OP=25.000\n\r");
  EXPECT_EQ(rig.written(), "*00OR?\r\n");
}

TEST(DruckSetpoint, PollIsHeldWhileTheSetpointIsWrittenAndAnswered) {
  SeparatorScope scope(',');
  // Runs once with an answer to the set-point and once with silence.
  for (const bool answers : {true, false}) {
    SourceRig rig(std::make_unique<DruckDbc>());
    rig.start();
    rig.answer("*00SN=DBC0417\n\r");
    rig.written();
    ASSERT_EQ(rig.send("37,5"), "");
    // Send stops the poll timer until the set-point has been written and answered or timed out.
    EXPECT_FALSE(rig.engine.timerEnabled());
    rig.port.receive("*00OP=25.000\n\r");  // the poll's reply, purged before the set-point
    rig.run(490);
    EXPECT_EQ(rig.written(), "");
    rig.run(20);
    // The set-point is written 490–510 ms after send. It carries a point although the separator is
    // a comma.
    EXPECT_EQ(rig.written(), "*00OP=37.5\r\n");
    EXPECT_TRUE(rig.logHas("Sending setpoint"));
    if (answers) rig.port.receive("*00OP=OK\n\r");
    rig.run(1000);
    EXPECT_TRUE(rig.logHas(answers ? "Received: *00OP=OK" : "No reply from unit"));
    EXPECT_EQ(rig.written(), "*00OP?\r\n");
    EXPECT_TRUE(rig.engine.timerEnabled());
    // After the answer or one second of silence, polling restarts with OP?. The purged poll reply
    // never reaches row 0.
    EXPECT_EQ(rig.value(0), "");
  }
}

// --- Mensor ---------------------------------------------------------------------------------------

TEST(MensorCycle, VentsAndZeroesBeforeThePollAndWritesAPointWhateverTheLocale) {
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<MensorCpc3000>());
  EXPECT_EQ(rig.engine.rows()[1].name, "MChannelA");
  rig.start();
  // Start raises both RTS and DTR.
  EXPECT_TRUE(rig.port.rts && rig.port.dtr);
  EXPECT_EQ(rig.written(), "Vent\r");
  rig.run(5150);
  // Five seconds after Vent come "Setpt 0" and "Control". The first poll follows about 100 ms
  // later.
  EXPECT_EQ(rig.written(), "Setpt 0\rControl\r");  // no poll yet
  rig.run(100);
  // Each character is its own write, so "Setpt?\r" takes seven writes.
  EXPECT_EQ(rig.port.writes.size(), 7u);  // a byte per write
  EXPECT_EQ(rig.written(), "Setpt?\r");
  EXPECT_EQ(rig.engine.statusLine().substr(0, 37), "7 Characters sent including <CR> at: ");
  rig.answer(" 25.000\r\n");
  EXPECT_EQ(rig.value(0), "25,000");
  EXPECT_EQ(rig.written(), "A?\r");
  ASSERT_EQ(rig.send("37,5"), "");
  rig.answer(" 24.990\r\n");
  EXPECT_EQ(rig.value(1), "24,990");
  // A set-point handed over during a poll is written after the next reply, in place of the next
  // poll, with a point whatever the locale. Polling resumes 100 ms later.
  EXPECT_EQ(rig.written(), "Setpt 37.5\r");
  rig.run(100);
  EXPECT_EQ(rig.written(), "Setpt?\r");
}

TEST(MensorCycle, CloseCancelsTheStartsWaits) {
  SourceRig rig(std::make_unique<MensorCpc3000>());
  rig.start();
  rig.run(1000);
  // Close comes one second into the start's five-second wait. Nothing the start had scheduled may
  // be written afterwards.
  rig.engine.close();
  rig.written();
  rig.run(6000);
  EXPECT_EQ(rig.port.written, "");
  // Start again during the wait: one "Control", one poll.
  rig.start();
  rig.run(3000);
  rig.start();
  rig.run(5300);
  EXPECT_EQ(rig.written(), "Vent\rSetpt 0\rVent\rSetpt 0\rControl\rSetpt?\r");
}

// --- Kestra ---------------------------------------------------------------------------------------

TEST(KestraCycle, RepliesPaceAlternatingReadsAndTheLogShowsControlCodes) {
  SeparatorScope scope(',');
  SourceRig rig(std::make_unique<Kestra>());
  rig.start();
  // Each read is framed by STX and CR LF, and the log shows the control bytes in angle brackets.
  EXPECT_EQ(rig.written(), "\x02GT\r\n");
  EXPECT_TRUE(rig.logHas("<2>GT<13><10>"));
  rig.run(2000);
  // There is no timed polling; a read goes out only after a line comes back.
  EXPECT_EQ(rig.written(), "");  // nothing until a line comes back
  rig.answer("GT00 +25.00000\r\n");
  EXPECT_EQ(rig.value(1), "+25,00000");
  EXPECT_EQ(rig.units(1), "C");
  // A GT line fills row 1 and is followed by PG, which reads the set-point into row 0.
  EXPECT_EQ(rig.written(), "\x02PG\r\n");
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  rig.answer("PG +30.00000\r\n");
  EXPECT_EQ(rig.value(0), "+30,00000");
  EXPECT_EQ(rig.written(), "\x02GT\r\n");
  rig.answer("OK\r\n");  // neither: the phase stays, the next read is chosen from it
  EXPECT_EQ(rig.written(), "\x02GT\r\n");
  rig.answer(std::string("GT00 +25.0\0 000\r\n", 17));  // a NUL ends the text: too short
  EXPECT_EQ(rig.value(1), "-1000");
}

TEST(KestraSetpoint, SendTwiceWritesOnceAndOnlyInItsOwnWindow) {
  SourceRig a(std::make_unique<Kestra>());
  SourceRig b(std::make_unique<Kestra>());
  a.start();
  b.start();
  a.written();
  b.written();
  ASSERT_EQ(a.send("37.5"), "");
  // Sending twice still writes the set-point once. The other window's next read stays PG, so a
  // set-point belongs only to its own window.
  ASSERT_EQ(a.send("37.5"), "");
  b.answer("GT00 +25.00000\r\n");
  EXPECT_EQ(b.written(), "\x02PG\r\n");
  a.answer("GT00 +25.00000\r\n");
  // The pending set-point replaces the next read. Its acknowledgement "ST0" is followed by PG.
  EXPECT_EQ(a.written(), "\x02ST0+37.50000\r\n");
  a.answer("ST0\r\n");
  EXPECT_EQ(a.written(), "\x02PG\r\n");
  // Text that is not a number is refused with a message.
  EXPECT_FALSE(a.send("abc").empty());
  a.answer("PG +37.50000\r\n");
  EXPECT_EQ(a.written(), "\x02GT\r\n");
}

TEST(KestraCycle, ALineLongerThan190BytesIsDiscardedAndTheNextReads) {
  SourceRig rig(std::make_unique<Kestra>());
  rig.start();
  rig.written();
  // 195 bytes with no line end exceed the 190-byte limit and are discarded, so nothing is written.
  rig.answer(std::string(195, 'G'));
  EXPECT_EQ(rig.written(), "");
  rig.answer("TT\r\n");  // the tail of the discarded line
  rig.answer("GT00 +25.00000\r\n");
  // Without a separator scope the value keeps its point.
  EXPECT_EQ(rig.value(1), "+25.00000");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// --- waits inside a set-point send ------------------------------------------------------------------

struct WaitCase {
  const char* name;
  std::unique_ptr<Instrument> (*make)();
  const char* reply;  // answered after "Send", so that a pending set-point goes out
};

class SetpointWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SetpointWait, CloseAndStartCancelWhatTheSendStillHadToDo) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "Start" : "Close");
    SourceRig rig(GetParam().make());
    rig.start();
    rig.run(6000);  // past any waits of the start
    ASSERT_EQ(rig.send("37.5"), "");
    // The reply starts the pending set-point on its way, and 30 ms later close or start interrupts
    // whatever waits it still has.
    rig.answer(GetParam().reply);
    rig.run(30);
    if (restart) {
      rig.start();
    } else {
      rig.engine.close();
    }
    // Captured after the close or restart, so any reopening by a leftover wait would raise it.
    const int opened = rig.port.openCount;
    rig.written();
    rig.run(3000);
    EXPECT_EQ(rig.port.openCount, opened);
    const std::string after = rig.written();
    // These are the follow-up writes of the three members. "SA60E0000" is the Tecal code for 37.5:
    // 3750 = 0x0EA6, giving A6 0E 00 00.
    for (const char* leftover : {"L01SI*", "*00OP=37.5", "SA60E0000", "Setpt 37.5"})
      EXPECT_EQ(after.find(leftover), std::string::npos) << leftover;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Members, SetpointWait,
    ::testing::Values(WaitCase{"Asl", []() -> std::unique_ptr<Instrument> { return std::make_unique<AslBlock>(); },
                               "L01S025010*"},
                      WaitCase{"Druck", []() -> std::unique_ptr<Instrument> { return std::make_unique<DruckDbc>(); },
                               "*00SN=1\n\r"},
                      WaitCase{"Tecal", []() -> std::unique_ptr<Instrument> { return std::make_unique<Tecal700>(); },
                               "TECAL 700 V2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// --- a port that cannot be opened again -----------------------------------------------------------

struct ReopenCase {
  const char* name;
  std::unique_ptr<Instrument> (*make)();
  // The start of what a successful reopen writes first.
  std::string firstCommand;
};

class ReopenAfterSilence : public ::testing::TestWithParam<ReopenCase> {};

TEST_P(ReopenAfterSilence, KeepsTryingEveryFiveSecondsUntilThePortOpens) {
  SourceRig rig(GetParam().make());
  rig.start();
  rig.run(6100);  // silent: the watchdog re-opens the port
  EXPECT_EQ(rig.port.openCount, 2);
  rig.port.openResult = OpenHardwareNotAvailable;  // now the adapter is gone
  // While opening fails, the retries come about five seconds apart: three opens after these 6 s,
  // four after 5 s more.
  rig.run(6000);
  EXPECT_EQ(rig.port.openCount, 3);
  rig.run(5000);
  EXPECT_EQ(rig.port.openCount, 4);
  rig.written();
  rig.port.openResult = OpenOk;
  rig.run(5000);
  // The first retry after the adapter returns opens the port, and the start's first command goes
  // out again.
  EXPECT_EQ(rig.port.openCount, 5);
  EXPECT_TRUE(rig.engine.portOpen());
  EXPECT_EQ(rig.written().substr(0, GetParam().firstCommand.size()), GetParam().firstCommand);
  rig.engine.close();  // and Close ends the retries
  rig.run(11000);
  EXPECT_EQ(rig.port.openCount, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Members, ReopenAfterSilence,
    ::testing::Values(ReopenCase{"Jofra", []() -> std::unique_ptr<Instrument> { return std::make_unique<JofraCtc>(); },
                                 JofraCtc::connectFrame()},
                      ReopenCase{"Asl", []() -> std::unique_ptr<Instrument> { return std::make_unique<AslBlock>(); },
                                 "L01S?*"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
