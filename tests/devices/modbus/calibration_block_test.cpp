// The blocks' calibration requests against the simulated block: serial numbers read and written
// (with their checks), adjustment points and the switch-on written and confirmed by their echoes,
// and the coefficient table read entry by entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/modbus/calibration_block.h"
#include "devices/modbus/modbus_rig.h"
#include "support/scratch_program_folder.h"

namespace vantrel::modbus {
namespace {

using testing::SimulatedModbus;

// Block builds a CalibrationBlock for the given window class, presses Start and runs 6000 ms of
// the simulated clock, so every test begins with detection over and the block polling; a failed
// Start is reported, but construction still goes on.
struct Block : SimulatedModbus {
  explicit Block(const char* windowClass, sim::Fault fault = sim::Fault::None)
      : SimulatedModbus(*findModbusMember(windowClass), {}, fault) {
    EXPECT_EQ(engine.pressStart(), OpenOk);
    run(6000);  // detection, then Modbus
  }
  // The static_cast is unchecked: it holds only for window classes whose instrument is a
  // CalibrationBlock.
  CalibrationBlock& block() { return static_cast<CalibrationBlock&>(engine.instrument()); }
  // Matches a whole log line exactly, unlike logHas on the rig, which looks for a part of a line.
  bool noted(const std::string& line) {
    const auto& l = block().adjustmentLog;
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  // Index of the first exact match; an absent line gives the log's size, so tests assert noted()
  // before comparing positions.
  std::size_t position(const std::string& line) {
    const auto& l = block().adjustmentLog;
    return static_cast<std::size_t>(std::find(l.begin(), l.end(), line) - l.begin());
  }
};

TEST(CalibrationBlockRegisters, ParameterPairsAndSerialText) {
  // Each parameter takes a pair of registers from 0x8000: 0x8000 + 2 × 146 = 0x8124, and 0x8000 +
  // 2 × 12559 = 0xE21E.
  EXPECT_EQ(parameterRegister(12559), 0xE21E);
  EXPECT_EQ(parameterRegister(6), 0x800C);
  EXPECT_EQ(parameterRegister(146), 0x8124);
  EXPECT_EQ(serialNumberText(1234, 5678), "12345678");
  EXPECT_EQ(serialNumberText(1234, 78), "12340078");  // the second register is four digits
  // The first register is not padded, so 12 and 5678 give six digits.
  EXPECT_EQ(serialNumberText(12, 5678), "125678");
}

TEST(CalibrationBlock, SerialNumberIsReadWrittenAndReadBack) {
  testing_support::ScratchProgramFolder folder("block");
  Block b("TBrenlowBathWindow");
  // A request flag is cleared once it has been handled; the read fills serialNumber from the
  // simulated block.
  b.block().requests.controller = true;
  b.run(3000);
  EXPECT_FALSE(b.block().requests.controller);
  EXPECT_EQ(b.block().serialNumber, "12345678");

  // "123456" and "78": registers 1234 and 5678.
  b.block().newSerialFirst = "1234";
  b.block().newSerialSecond = "0078";
  // writeC writes both fields and reads the number back: "1234" and "0078" join to 12340078.
  b.block().requests.writeC = true;
  b.run(4000);
  EXPECT_TRUE(b.noted("Serial number written to Controller "));
  EXPECT_TRUE(b.noted("Controller serial number 12340078"));

  // Not eight digits: nothing is written, polling goes on.
  b.block().newSerialFirst = "12345";
  b.block().newSerialSecond = "67x";
  // Both flags are set: the write is refused, while the read still runs and returns the number
  // written before.
  b.block().requests.writeC = true;
  b.block().requests.controller = true;
  b.run(4000);
  EXPECT_TRUE(b.noted("A serial number has exactly 8 digits: \"1234567x\"; nothing written"));
  EXPECT_EQ(b.block().serialNumber, "12340078");
  // Row 0 still reads 25.0, so the refusal did not stop the poll cycle.
  EXPECT_TRUE(b.reads(0, 25.0, 0.01));
}

// The simulated block, deaf to one request.
struct Deaf final : sim::Profile {
  std::unique_ptr<sim::Profile> inner;
  std::string ignored;
  // A chunk is dropped only when it equals the ignored request byte for byte; every other chunk
  // reaches the real profile.
  void onInput(std::string_view bytes, sim::Output& out) override {
    if (bytes != ignored) inner->onInput(bytes, out);
  }
  void onTick(std::int64_t nowMs, sim::Output& out) override { inner->onTick(nowMs, out); }
};

TEST(CalibrationBlock, NoReplyIsAnErrorNotADigitText) {
  testing_support::ScratchProgramFolder folder("block");
  auto deaf = std::make_unique<Deaf>();
  deaf->inner = SimulatedModbus::makeInstrument("Brenlow M-Block", {});
  // The request it ignores is the read of two holding registers at 0x1000 from address 1, the
  // serial-number read.
  deaf->ignored = rtuRead(1, kReadHolding, 0x1000, 2);
  SimulatedModbus b(*findModbusMember("TBrenlowBathWindow"), std::move(deaf));
  ASSERT_EQ(b.engine.pressStart(), OpenOk);
  b.run(6000);
  auto& block = static_cast<CalibrationBlock&>(b.engine.instrument());
  // A stale value is set first, so the test shows that a missed reply empties serialNumber rather
  // than leaving the old text.
  block.serialNumber = "old";
  block.requests.controller = true;
  b.run(3000);
  EXPECT_NE(std::find(block.adjustmentLog.begin(), block.adjustmentLog.end(),
                      "No serial number from Controller (no reply)"),
            block.adjustmentLog.end());
  EXPECT_EQ(block.serialNumber, "");
  EXPECT_TRUE(b.reads(0, 25.0, 0.01));  // one silent request restarts nothing
}

TEST(CalibrationBlock, AdjustmentPointIsWrittenAndConfirmed) {
  testing_support::ScratchProgramFolder folder("block");
  Block b("TBrenlowBathWindow");
  b.block().pointNumber = "3";
  b.block().pointValue = "0.5";
  b.block().requests.userCal = true;
  b.run(3000);
  // Parameter 533 takes the point number and 146 the adjustment value, each confirmed by its echo.
  EXPECT_TRUE(b.noted("Setting Controller 533 to 3"));
  EXPECT_TRUE(b.noted("Setting Controller 146 to 0.5"));

  b.block().pointNumber = "6";
  b.block().requests.userCal = true;
  b.run(3000);
  EXPECT_TRUE(b.noted("Point number must be 1 to 5: \"6\"; nothing written"));
  // One copy of the first write in the log shows that the refused point 6 wrote nothing.
  EXPECT_EQ(std::count(b.block().adjustmentLog.begin(), b.block().adjustmentLog.end(), "Setting Controller 533 to 3"), 1);
}

TEST(CalibrationBlock, NBlockSwitchesTheIndicatorOnBeforeTheController) {
  testing_support::ScratchProgramFolder folder("block");
  // The S variant has an indicator as well, and each of its writes goes to the indicator before
  // the controller.
  Block b("TBrenlowBathWindowS");
  b.block().requests.send533 = true;
  b.run(3000);
  ASSERT_TRUE(b.noted("Setting Indicator 533 to 1 (ON)"));
  ASSERT_TRUE(b.noted("Setting Controller 533 to 1 (ON)"));
  EXPECT_LT(b.position("Setting Indicator 533 to 1 (ON)"), b.position("Setting Controller 533 to 1 (ON)"));

  b.block().pointNumber = "2";
  b.block().pointValue = "-0.25";
  b.block().pointSetpoint = "100";
  b.block().requests.userCal = true;
  b.run(4000);
  ASSERT_EQ(b.block().pointTable.size(), 2u);
  // The point table row holds the point number, the set-point and the value, in that order.
  EXPECT_EQ(b.block().pointTable[1], (std::array<std::string, 3>{"2", "100", "-0.25"}));
  EXPECT_LT(b.position("Setting Indicator 146 to -0.25"), b.position("Setting Controller 146 to -0.25"));
}

TEST(CalibrationBlock, CoefficientTableFillsOneColumn) {
  testing_support::ScratchProgramFolder folder("block");
  Block b("TBrenlowBathWindowS");
  b.block().requests.calCoeffsC = true;
  b.run(12000);  // fifteen exchanges, each answered at a poll tick
  ASSERT_TRUE(b.block().coefficientsShown);
  const auto& c = b.block().coefficients;
  EXPECT_EQ(c[0][0], "100.00");    // Adjust Point 1, parameter 563
  EXPECT_EQ(c[12][0], "5.50");     // Proportional band, parameter 6
  // A refused parameter fills its entry with kNoReply, and the rest of the table is still read.
  EXPECT_EQ(c[4][0], CalibrationBlock::kNoReply);  // parameter 12559: the block refuses it
  // calCoeffsC asks only for the controller column, index 0.
  for (const auto& entry : c) EXPECT_EQ(entry[1], "");  // the indicator's column is untouched
  EXPECT_TRUE(b.reads(0, 25.0, 0.01));  // and polling went on
}

}  // namespace
}  // namespace vantrel::modbus
