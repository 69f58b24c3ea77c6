// The wire forms of the dry-block calibrators, the pressure controller and the Kestra: every
// command and set-point encoding from the worked examples, and every reply parser with short,
// garbage and out-of-range replies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "devices/calibrators/asl_block.h"
#include "devices/calibrators/druck_dbc.h"
#include "devices/calibrators/jofra_ctc.h"
#include "devices/calibrators/jofra_frame.h"
#include "devices/calibrators/kestra.h"
#include "devices/calibrators/techne_block.h"
#include "devices/calibrators/tecal_700.h"
#include "devices/sources/source_rig.h"

namespace vantrel {
namespace {

using testing::SeparatorScope;

// Builds a string from byte values, one char each. This lets frames hold NUL, 0x04 and high bytes
// directly.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

// --- Techne ---------------------------------------------------------------------------------------

struct TechneCommandCase {
  double value;
  bool hSeries;
  // An empty command means the value is refused.
  const char* command;
};

class TechneCommand : public ::testing::TestWithParam<TechneCommandCase> {};

TEST_P(TechneCommand, LetterSignAndSevenCharacters) {
  const auto& c = GetParam();
  SeparatorScope scope(',');  // the instrument always gets a point
  EXPECT_EQ(techneSetpointCommand(c.value, c.hSeries), c.command);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TechneCommand,
    ::testing::Values(TechneCommandCase{25, true, "S+0025.00\r\n"}, TechneCommandCase{-5, false, "o-0005.00\r\n"},
                      TechneCommandCase{37.5, false, "o+0037.50\r\n"}, TechneCommandCase{0, true, "S+0000.00\r\n"},
                      TechneCommandCase{-0.001, true, "S+0000.00\r\n"},  // rounds to zero: no "-0"
                      TechneCommandCase{123.456, true, "S+0123.46\r\n"},  // rounded, not cut
                      TechneCommandCase{9999.99, false, "o+9999.99\r\n"}, TechneCommandCase{10000, false, ""},
                      TechneCommandCase{-9999.996, true, ""}));

struct TechneReplyCase {
  const char* line;
  bool hSeries;
  int row;  // -1: no reading
  const char* value;
};

class TechneReply : public ::testing::TestWithParam<TechneReplyCase> {};

TEST_P(TechneReply, BlockTemperatureOrSetpointByItsFirstLetters) {
  const auto& c = GetParam();
  // The scope makes the decimal separator a comma. Shown values therefore carry a comma, although
  // the replies carry a point.
  SeparatorScope scope(',');
  const auto r = techneReading(c.line, c.hSeries);
  if (c.row < 0) {
    EXPECT_FALSE(r);
    return;
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(r->row, c.row);
  EXPECT_EQ(r->value, c.value);
}

// TB lines are the block temperature (row 1). The series' own set-point letter, S or o, with or
// without a sign, gives row 0. A TB line whose number cannot be read still lands on row 1, as
// -1000,00. Lines with neither letter give no reading.
INSTANTIATE_TEST_SUITE_P(
    Replies, TechneReply,
    ::testing::Values(TechneReplyCase{"TB25.31", false, 1, "25,31"}, TechneReplyCase{"TB-5.5", true, 1, "-5,50"},
                      TechneReplyCase{"S37.50", true, 0, "37,50"}, TechneReplyCase{"o+0037.50", false, 0, "37,50"},
                      TechneReplyCase{"S37.50", false, -1, ""},  // not the letter of this series
                      TechneReplyCase{"TB", false, 1, "-1000,00"}, TechneReplyCase{"TBxx", false, 1, "-1000,00"},
                      TechneReplyCase{"TB1e999", false, 1, "-1000,00"}, TechneReplyCase{"", false, -1, ""},
                      TechneReplyCase{"OK", true, -1, ""}, TechneReplyCase{"\xff\x01", true, -1, ""}));

// --- Tecal 700 ------------------------------------------------------------------------------------

struct TecalCodeCase {
  double value;
  const char* code;
};

class TecalCode : public ::testing::TestWithParam<TecalCodeCase> {};

// The set-point goes as hundredths in four bytes, least significant first, written in hex. 25
// becomes 2500 = 0x09C4, sent as C4 09 00 00. 0.29 rounds to 29 = 0x1D, sent as 1D 00 00 00.
TEST_P(TecalCode, HundredthsRoundedBytesLeastSignificantFirst) {
  EXPECT_EQ(tecalSetpointCode(GetParam().value), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Values, TecalCode,
                         ::testing::Values(TecalCodeCase{25, "C4090000"}, TecalCodeCase{25.1, "CE090000"},
                                           TecalCodeCase{700, "70110100"}, TecalCodeCase{10, "E8030000"},
                                           TecalCodeCase{37.5, "A60E0000"}, TecalCodeCase{0.29, "1D000000"}));

struct TecalReplyCase {
  const char* line;
  const char* value;  // nullptr: the row keeps its value
};

class TecalReply : public ::testing::TestWithParam<TecalReplyCase> {};

TEST_P(TecalReply, HundredthsAfterTheFirstEquals) {
  SeparatorScope scope(',');
  const auto r = tecalReading(GetParam().line);
  if (!GetParam().value) EXPECT_FALSE(r);
  else EXPECT_EQ(r.value_or("none"), GetParam().value);
}

// Only an optional minus and digits after the first '=' count. An empty field, a missing '=', a
// stray letter or a second '=' gives no value.
INSTANTIATE_TEST_SUITE_P(Replies, TecalReply,
                         ::testing::Values(TecalReplyCase{"s=2500", "25,00"}, TecalReplyCase{"A=-150", "-1,50"},
                                           TecalReplyCase{"A=3751", "37,51"}, TecalReplyCase{"A=", nullptr},
                                           TecalReplyCase{"A2500", nullptr}, TecalReplyCase{"A=25x0", nullptr},
                                           TecalReplyCase{"A=25=1", nullptr}, TecalReplyCase{"", nullptr},
                                           TecalReplyCase{"\xff=\x01", nullptr}));

// --- Jofra ----------------------------------------------------------------------------------------

TEST(JofraFrame, CrcIsTheBuypassCrcWithItsPublishedCheckValue) {
  // The other two inputs are the Connect and Read messages used below. Their CRCs appear, high
  // byte first, just before EOT in those frames.
  EXPECT_EQ(jofraCrc("123456789"), 0xFEE8);
  EXPECT_EQ(jofraCrc(bytes({0x00, 0x01})), 0x8005);
  EXPECT_EQ(jofraCrc(bytes({0x00, 0x03})), 0x000A);
}

struct JofraFrameCase {
  const char* name;
  std::string message;
  // The wire form, ending in EOT (0x04).
  std::string wire;
};

class JofraFrames : public ::testing::TestWithParam<JofraFrameCase> {};

TEST_P(JofraFrames, CrcHighByteFirstEscapesAndEot) {
  const auto& c = GetParam();
  EXPECT_EQ(jofraFrame(c.message), c.wire);
  // And back: the frame without its EOT gives the message.
  EXPECT_EQ(jofraMessage(std::string_view(c.wire).substr(0, c.wire.size() - 1)).value_or("none"), c.message);
}

// A set-point message is 00 04 followed by the float, big-endian; 37.5 is 0x42160000. On the wire
// a data 04 travels as 1B FC and a data 1B as 1B E5. 8.25 (0x41040000) therefore needs two
// escapes.
INSTANTIATE_TEST_SUITE_P(
    Frames, JofraFrames,
    ::testing::Values(
        JofraFrameCase{"Connect", bytes({0x00, 0x01}), bytes({0x00, 0x01, 0x80, 0x05, 0x04})},
        JofraFrameCase{"Read", bytes({0x00, 0x03}), bytes({0x00, 0x03, 0x00, 0x0A, 0x04})},
        // The command byte 04 itself goes out escaped: every set-point frame is one byte longer.
        JofraFrameCase{"Setpoint37_5", jofraSetpointMessage(37.5f),
                       bytes({0x00, 0x1B, 0xFC, 0x42, 0x16, 0x00, 0x00, 0x28, 0xC6, 0x04})},
        JofraFrameCase{"Setpoint8_25WithA04InTheFloat", jofraSetpointMessage(8.25f),
                       bytes({0x00, 0x1B, 0xFC, 0x41, 0x1B, 0xFC, 0x00, 0x00, 0x15, 0xAE, 0x04})},
        // Data 1B FC travels as 1B E5 FC and must come back as 1B FC, not 04.
        JofraFrameCase{"DataEscFc", bytes({0x00, 0x04, 0x41, 0x1B, 0xFC, 0x00}),
                       bytes({0x00, 0x1B, 0xFC, 0x41, 0x1B, 0xE5, 0xFC, 0x00, 0x1C, 0x2E, 0x04})}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFrameCase {
  const char* name;
  std::string wire;  // without EOT
};

class JofraBadFrames : public ::testing::TestWithParam<BadFrameCase> {};

// Each of these is refused: an empty frame, one too short for the two CRC bytes, a CRC off by one,
// 1B followed by an unknown escape byte, a trailing 1B, and random bytes.
TEST_P(JofraBadFrames, AreNotBelieved) { EXPECT_FALSE(jofraMessage(GetParam().wire)); }

INSTANTIATE_TEST_SUITE_P(Frames, JofraBadFrames,
                         ::testing::Values(BadFrameCase{"Empty", ""}, BadFrameCase{"ShorterThanACrc", bytes({0x00, 0x03, 0x00})},
                                           BadFrameCase{"WrongCrc", bytes({0x00, 0x03, 0x00, 0x0B})},
                                           BadFrameCase{"UnknownEscape", bytes({0x00, 0x03, 0x1B, 0x00, 0x0A})},
                                           BadFrameCase{"EscapeAtTheEnd", bytes({0x00, 0x03, 0x00, 0x0A, 0x1B})},
                                           BadFrameCase{"Garbage", bytes({0xFF, 0xFE, 0x1B, 0xE5, 0x99, 0x13, 0x37})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JofraFrame, ReadReplyCarriesSetpointThenBlockTemperature) {
  // After 00 03 come two big-endian floats: 0x42160000 = 37.5 is the set-point and 0x41C40000 =
  // 24.5 is the block. Only exactly ten bytes with command 03 are accepted.
  const std::string reply = bytes({0x00, 0x03, 0x42, 0x16, 0x00, 0x00, 0x41, 0xC4, 0x00, 0x00});
  const auto r = jofraReadReply(reply);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->setpoint, 37.5f);
  EXPECT_EQ(r->block, 24.5f);
  EXPECT_FALSE(jofraReadReply(reply.substr(0, 9)));                      // short
  EXPECT_FALSE(jofraReadReply(reply + '\0'));                            // long
  EXPECT_FALSE(jofraReadReply(bytes({0x00, 0x04}) + reply.substr(2)));  // another command
}

TEST(JofraFrame, ValuesThatCannotBeShownAreInvalidAndSetpointsKeepTwoDecimals) {
  SeparatorScope scope(',');
  // Values are shown with two decimals and the scope's separator. NaN and infinities become -1000,
  // because no number can be shown for them.
  EXPECT_EQ(jofraShown(25.0f), "25,00");
  EXPECT_EQ(jofraShown(std::numeric_limits<float>::quiet_NaN()), "-1000");
  EXPECT_EQ(jofraShown(-std::numeric_limits<float>::infinity()), "-1000");
  // Set-points are rounded to two decimals before they become a float.
  EXPECT_EQ(jofraSetpointValue(37.499), 37.5f);
  EXPECT_EQ(jofraSetpointValue(-12.345), -12.35f);
  // The log form writes each byte as its decimal value in angle brackets. The second argument set
  // to true adds spaces between them.
  EXPECT_EQ(jofraLogText(bytes({0, 3, 0, 10, 4})), "<0><3><0><10><4>");
  EXPECT_EQ(jofraLogText(bytes({0, 4}), true), "<0> <4>");
}

// --- ASL ------------------------------------------------------------------------------------------

struct AslReplyCase {
  const char* reply;  // without "*"
  const char* value;
};

class AslReply : public ::testing::TestWithParam<AslReplyCase> {};

TEST_P(AslReply, FourDigitsAndACodeForDecimalsAndSign) {
  SeparatorScope scope(',');
  EXPECT_EQ(aslReading(GetParam().reply), GetParam().value);
}

// The four digits just before the second-to-last character are the value, and that character is a
// code. Codes 0–3 give 0–3 decimals; 5, 6 and 8 give a minus with 0, 1 and 3 decimals. So 025060
// is -25, and trailing zeros are dropped. "025010" is long enough; "25010", codes 4 and 9, and any
// non-digit give -1000.
INSTANTIATE_TEST_SUITE_P(
    Replies, AslReply,
    ::testing::Values(AslReplyCase{"L01S025010", "25"}, AslReplyCase{"L01S025060", "-25"},
                      AslReplyCase{"L01S025000", "250"}, AslReplyCase{"L01M375020", "37,5"},
                      AslReplyCase{"L01M999930", "9,999"}, AslReplyCase{"L01M012385", "-0,123"},
                      AslReplyCase{"025010", "25"},  // exactly the fixed positions
                      AslReplyCase{"L01S000050", "0"}, AslReplyCase{"L01S?", "-1000"},
                      AslReplyCase{"L01S02501?", "-1000"}, AslReplyCase{"25010", "-1000"},
                      AslReplyCase{"", "-1000"}, AslReplyCase{"L01S025040", "-1000"},  // code 4: undefined
                      AslReplyCase{"L01S025090", "-1000"}, AslReplyCase{"L01S0A5010", "-1000"},
                      AslReplyCase{"L01S0250X0", "-1000"}, AslReplyCase{"\xff\xfe\x01\x02\x03\x04\x05", "-1000"}));

struct AslCommandCase {
  double value;
  const char* command;  // nullptr: refused
};

class AslCommand : public ::testing::TestWithParam<AslCommandCase> {};

TEST_P(AslCommand, TenthsInFourDigitsAndASignCode) {
  const auto c = aslSetpointCommand(GetParam().value);
  // The streamed *c is evaluated only when the expectation fails, that is when c holds a command.
  // An empty optional is therefore never dereferenced.
  if (!GetParam().command) EXPECT_FALSE(c) << *c;
  else EXPECT_EQ(c.value_or("refused"), GetParam().command);
}

// The value goes as tenths in four digits after "L01S#", then a sign code and "*". The code is 1
// for positive, 6 for negative or zero. -12.34 rounds to -12.3, giving 0123 and 6; 12.35 rounds to
// 12.4. 999.96 rounds to 1000.0, which has no four-digit form, so it is refused like ±1000.
INSTANTIATE_TEST_SUITE_P(Values, AslCommand,
                         ::testing::Values(AslCommandCase{25, "L01S#02501*"}, AslCommandCase{0, "L01S#00006*"},
                                           AslCommandCase{-25, "L01S#02506*"}, AslCommandCase{37.5, "L01S#03751*"},
                                           AslCommandCase{-12.34, "L01S#01236*"}, AslCommandCase{12.35, "L01S#01241*"},
                                           AslCommandCase{999.9, "L01S#99991*"}, AslCommandCase{999.96, nullptr},
                                           AslCommandCase{1000, nullptr}, AslCommandCase{-1000, nullptr}));

// --- Druck ----------------------------------------------------------------------------------------

struct DruckReplyCase {
  const char* line;
  const char* value;
};

class DruckReply : public ::testing::TestWithParam<DruckReplyCase> {};

TEST_P(DruckReply, TheTextAfterTheFirstEquals) {
  SeparatorScope scope(',');
  EXPECT_EQ(druckReading(GetParam().line), GetParam().value);
}

// The value is the text after the first '=', with the separator swapped. An empty field, a missing
// '=', letters or unreadable bytes give -1000.
INSTANTIATE_TEST_SUITE_P(Replies, DruckReply,
                         ::testing::Values(DruckReplyCase{"*00OP=25.000", "25,000"},
                                           DruckReplyCase{"*00OR=-5.5", "-5,5"}, DruckReplyCase{"*00OP=", "-1000"},
                                           DruckReplyCase{"*00OP25.000", "-1000"},
                                           DruckReplyCase{"*00OP=abc", "-1000"}, DruckReplyCase{"", "-1000"},
                                           DruckReplyCase{"=\xff", "-1000"}));

// --- Kestra ---------------------------------------------------------------------------------------

struct KestraSetpointCase {
  double value;
  const char* command;
};

class KestraSetpoint : public ::testing::TestWithParam<KestraSetpointCase> {};

TEST_P(KestraSetpoint, SignedWithTwoDigitsAndFiveDecimals) {
  SeparatorScope scope(',');
  EXPECT_EQ(kestraSetpointCommand(GetParam().value), GetParam().command);
}

// The command is a sign, at least two integer digits and five decimals. It keeps a point although
// the scope sets a comma. -0.5 gives "-00.50000", and 123.456789 keeps three integer digits,
// rounded to five decimals.
INSTANTIATE_TEST_SUITE_P(Values, KestraSetpoint,
                         ::testing::Values(KestraSetpointCase{25, "ST0+25.00000"}, KestraSetpointCase{-5, "ST0-05.00000"},
                                           KestraSetpointCase{0, "ST0+00.00000"}, KestraSetpointCase{-0.5, "ST0-00.50000"},
                                           KestraSetpointCase{37.5, "ST0+37.50000"},
                                           KestraSetpointCase{123.456789, "ST0+123.45679"}));

// The calibrator reads its set-point back in nine characters: what needs more is refused before
// anything is sent, with the field named, rather than shown cut ("+123456.7").
TEST(KestraSetpoint, WhatTheNineCharacterFieldCannotHoldIsRefused) {
  Kestra kestra;
  // Up to 99.99999 in size fits the nine characters: sign, two digits, point and five decimals.
  for (double fits : {99.99999, -99.99999, 0.0, 25.0, -5.0}) EXPECT_EQ(kestra.setpointRefusal(fits, "x"), "") << fits;
  // Rounds to "+100.00000", ten characters.
  EXPECT_NE(kestra.setpointRefusal(99.999996, "99.999996").find("9-character"), std::string::npos);
  // Both need more than nine characters, with or without rounding.
  EXPECT_NE(kestra.setpointRefusal(123456.78, "123456.78").find("9-character"), std::string::npos);
  EXPECT_NE(kestra.setpointRefusal(-100, "-100").find("9-character"), std::string::npos);
}

TEST(KestraLine, CommandsAndTheEscapedLogForm) {
  // The command is upper-cased and framed by STX and CR LF.
  EXPECT_EQ(kestraCommand("gt"), "\x02GT\r\n");
  // The log form writes control bytes, spaces and high bytes as their decimal value in angle
  // brackets.
  EXPECT_EQ(kestraEscaped(kestraCommand("GT")), "<2>GT<13><10>");
  EXPECT_EQ(kestraEscaped("ST0+25.00000 x"), "ST0+25.00000<32>x");
  EXPECT_EQ(kestraEscaped("\xff"), "<255>");
}

struct KestraValueCase {
  const char* line;
  // The offset of the nine value characters within the line.
  std::size_t from;
  const char* value;
};

class KestraValue : public ::testing::TestWithParam<KestraValueCase> {};

TEST_P(KestraValue, NineCharactersAtTheirPositionBoundsChecked) {
  SeparatorScope scope(',');
  EXPECT_EQ(kestraValue(GetParam().line, GetParam().from), GetParam().value);
}

// The nine characters at the offset are the value, with the separator swapped. Text after them is
// ignored. Eight characters, letters or an empty line give -1000.
INSTANTIATE_TEST_SUITE_P(Lines, KestraValue,
                         ::testing::Values(KestraValueCase{"GT00 +25.00000", Kestra::kProcessFrom, "+25,00000"},
                                           KestraValueCase{"PG +37.50000", Kestra::kSetpointFrom, "+37,50000"},
                                           KestraValueCase{"PG -05.00000 trailing", Kestra::kSetpointFrom, "-05,00000"},
                                           KestraValueCase{"GT00 +25.0000", Kestra::kProcessFrom, "-1000"},  // short
                                           KestraValueCase{"GT", Kestra::kProcessFrom, "-1000"},
                                           KestraValueCase{"GT00 abcdefghi", Kestra::kProcessFrom, "-1000"},
                                           KestraValueCase{"", Kestra::kSetpointFrom, "-1000"}));

}  // namespace
}  // namespace vantrel
