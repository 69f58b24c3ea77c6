// The Julabo bath: five-step cycle, set-point written in the cycle with a point as decimal
// separator, replies, and the 10 s step-over.
#include <gtest/gtest.h>

#include "devices/sources/julabo_bath.h"
#include "devices/sources/source_rig.h"

namespace vantrel {
namespace {

using testing::SeparatorScope;
using testing::SourceRig;

// A SourceRig holding a freshly built bath with its default settings.
struct JulaboRig : SourceRig {
  JulaboRig() : SourceRig(std::make_unique<JulaboBath>()) {}
  // The commands written over `replies` replies after Start.
  std::vector<std::string> cycle(int replies) {
    // The first entry is what Start wrote, so cycle(n) returns n + 1 commands.
    std::vector<std::string> commands{written()};
    for (int i = 0; i < replies; ++i) {
      // The same number line answers every command; the cycle moves one step per reply, whatever
      // the reply says.
      answer("25.00\r\n");
      commands.push_back(written());
    }
    return commands;
  }
};

// With no set-point, the slot after the first read becomes a second "in_pv_00". A pass is five
// commands: read, read, mode 01 off, set-point read, mode 05 on. Then "in_pv_00" begins the next
// pass.
TEST(JulaboCycle, FiveStepsWithoutASetpointReadTwiceAndSetTheModes) {
  JulaboRig rig;
  rig.start();
  EXPECT_EQ(rig.cycle(5), (std::vector<std::string>{"in_pv_00\r", "in_pv_00\r", "out_mode_01 0\r", "in_sp_00\r",
                                                     "out_mode_05 1\r", "in_pv_00\r"}));
}

// Field text, the user's separator while sending, and the exact command expected in the set-point
// slot.
struct JulaboSetpointCase {
  const char* field;
  char separator;
  const char* command;
};

class JulaboSetpoint : public ::testing::TestWithParam<JulaboSetpointCase> {};

// The set-point takes the second slot of every pass: index 1, and index 6 five replies later. It
// always uses a point as the separator.
TEST_P(JulaboSetpoint, WrittenOncePerPassWithAPoint) {
  const JulaboSetpointCase& c = GetParam();
  SeparatorScope scope(c.separator);
  JulaboRig rig;
  rig.start();
  // An empty result means the text was accepted.
  EXPECT_EQ(rig.send(c.field), "");
  const auto commands = rig.cycle(6);
  EXPECT_EQ(commands[1], c.command);
  EXPECT_EQ(commands[6], c.command);  // again on the next pass
}

// Whole numbers keep no decimals, and a comma typed under ',' goes out as a point.
INSTANTIATE_TEST_SUITE_P(Texts, JulaboSetpoint,
                         ::testing::Values(JulaboSetpointCase{"25,5", ',', "out_sp_00 25.5\r"},
                                           JulaboSetpointCase{"25.5", '.', "out_sp_00 25.5\r"},
                                           JulaboSetpointCase{"-20", '.', "out_sp_00 -20\r"},
                                           JulaboSetpointCase{"-20,75", ',', "out_sp_00 -20.75\r"},
                                           JulaboSetpointCase{"80.125", '.', "out_sp_00 80.125\r"}));

// A refused text stays in the field, but the last accepted value, 30, keeps going out in the
// set-point slot.
TEST(JulaboSetpoint, ARefusedTextLeavesTheLastGoodSetpointInTheCycle) {
  JulaboRig rig;
  rig.start();
  rig.send("30");
  EXPECT_FALSE(rig.send("30 C").empty());
  EXPECT_EQ(rig.engine.setpointField(), "30 C");
  EXPECT_EQ(rig.cycle(1)[1], "out_sp_00 30\r");
}

// Unticking the circulator turns the fifth command into "out_mode_05 0". Four empty replies step
// the cycle from the first command to the fifth.
TEST(JulaboCycle, CirculatorUntickedStopsTheCirculationMode) {
  auto bath = std::make_unique<JulaboBath>();
  ASSERT_TRUE(bath->setSetting(JulaboBath::kCirculator, "FALSE"));
  SourceRig rig(std::move(bath));
  rig.start();
  for (int i = 0; i < 4; ++i) rig.answer("\r\n");
  EXPECT_EQ(rig.lastWrite(), "out_mode_05 0\r");
}

// Process-value replies fill row 1 and set-point replies fill row 0, shown with the user's
// separator. Every line, even a blank one, shifts the graph, so four replies give a counter of 4.
TEST(JulaboReplies, ProcessValueAndSetpointRowsAndEveryLineShiftsTheGraph) {
  SeparatorScope scope(',');
  JulaboRig rig;
  rig.start();
  // Answers the first "in_pv_00"; the leading space is ignored and the point is shown as a comma.
  rig.answer(" 24.87\r\n");
  EXPECT_EQ(rig.value(1), "24,87");
  EXPECT_EQ(rig.units(1), "");
  EXPECT_EQ(rig.engine.activeChannel(), 1);
  rig.answer("\r\n");
  rig.answer("\r\n");
  rig.answer("30.00\r\n");
  EXPECT_EQ(rig.value(0), "30");  // shortest general form
  EXPECT_EQ(rig.engine.activeChannel(), 0);
  EXPECT_EQ(rig.engine.history().gridShiftCounter(), 4);
  // The blank line answers the mode-05 command. "E03 overtemp" then answers the next pass's
  // process read, cannot be converted, and becomes "-1000", while the log keeps the raw text
  // padded with spaces.
  rig.answer("\r\n");
  rig.answer("E03 overtemp\r\n");
  EXPECT_EQ(rig.value(1), "-1000");
  EXPECT_TRUE(rig.logHas("E03 overtemp            "));
}

// A line waiting before Start is discarded, so the first real reply fills the process row.
TEST(JulaboCycle, AReplyLeftOnTheLineBeforeStartIsNotTakenForTheFirstAnswer) {
  JulaboRig rig;
  rig.port.receive("\r\n");  // the acknowledgement of an earlier session's last command
  rig.start();
  rig.answer("24.50\r\n");
  EXPECT_EQ(rig.value(1), "24.5");
}

TEST(JulaboTimeout, ASilentBathStillStepsThroughAllFiveCommands) {
  JulaboRig rig;
  rig.start();
  std::vector<std::string> commands{rig.written()};
  for (int i = 0; i < 5; ++i) {
    rig.run(9800);  // one command every 10 s
    EXPECT_EQ(rig.written(), "") << i;
    // Together with the 9800 ms this passes the ten-second step-over, so exactly one new command
    // is expected.
    rig.run(400);
    commands.push_back(rig.written());
  }
  // Silence walks through the same five-command pass as replies do, and then starts the next pass.
  EXPECT_EQ(commands, (std::vector<std::string>{"in_pv_00\r", "in_pv_00\r", "out_mode_01 0\r", "in_sp_00\r",
                                                 "out_mode_05 1\r", "in_pv_00\r"}));
}

}  // namespace
}  // namespace vantrel
