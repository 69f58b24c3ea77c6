// Row lists, box channel commands, configuration strings and reply values of the precision
// thermometers.
#include "devices/precision/precision_rows.h"

#include <gtest/gtest.h>

#include "devices/framework/channel_row.h"

namespace vantrel {
namespace {

// Joins the row names with single spaces between them, so an empty list gives "" and two rows
// named A0 and B0 give "A0 B0".
std::string names(const std::vector<RowPlan>& rows) {
  std::string out;
  // The separator goes in only once something has been written, so the first name has no leading
  // space.
  for (const auto& r : rows) out += (out.empty() ? "" : " ") + r.name;
  return out;
}

// Each options value is given in field order: two box channel counts, then two flags. A zero count
// leaves the single unnumbered row A0 or B0. A count of 8 or 16 replaces that row with numbered
// rows. The first flag always gives A0..A4 and B0..B4, whatever the counts. The second flag
// appends AS1..AS4 after every other row.
TEST(PrecisionRows, EveryBoxAndExpansionCombination) {
  const struct {
    RowOptions options;
    const char* rows;
  } cases[] = {
      {{}, "A0 B0"},
      {{8, 0, false, false}, "A1 A2 A3 A4 A5 A6 A7 A8 B0"},
      {{0, 8, false, false}, "A0 B1 B2 B3 B4 B5 B6 B7 B8"},
      {{16, 8, false, false},
       "A1 A2 A3 A4 A5 A6 A7 A8 A9 A10 A11 A12 A13 A14 A15 A16 B1 B2 B3 B4 B5 B6 B7 B8"},
      {{0, 0, true, false}, "A0 A1 A2 A3 A4 B0 B1 B2 B3 B4"},
      {{8, 8, true, false}, "A0 A1 A2 A3 A4 B0 B1 B2 B3 B4"},  // the expansion card replaces the boxes
      {{0, 0, false, true}, "A0 B0 AS1 AS2 AS3 AS4"},
      {{8, 0, false, true}, "A1 A2 A3 A4 A5 A6 A7 A8 B0 AS1 AS2 AS3 AS4"},
  };
  // Comparing the joined names checks the count, the spelling and the order of the rows in one
  // comparison.
  for (const auto& c : cases) EXPECT_EQ(names(planRows(c.options)), c.rows);
}

TEST(PrecisionRows, WhatEachRowSelectsConfiguresAndMeasures) {
  // With 16 rows on each input and the AS rows, the list holds A1..A16 at indexes 0..15, B1..B16
  // at 16..31 and AS1..AS4 at 32..35, 36 rows in all.
  const auto rows = planRows({16, 16, false, true});
  // Stops here if the count differs, so the index table below is never checked against a list of
  // another length.
  ASSERT_EQ(rows.size(), kMaxPrecisionRows);
  const struct {
    std::size_t index;
    const char* name;
    int box;
    const char* conf;
    const char* measured;
    int unit;
  } cases[] = {
      {0, "A1", 1, "A0", "A0", 0},     // the first row starts in Celsius
      {11, "A12", 12, "A0", "A0", 3},  // a slave channel, measured through input A
      {16, "B1", 1, "B0", "B0", 3},    // B positions count from the first B row
      {23, "B8", 8, "B0", "B0", 3},
      {31, "B16", 16, "B0", "B0", 3},
      {32, "AS1", 0, "A1", "A1", 0},   // expansion rows are configured with the channel measured
      {35, "AS4", 0, "A4", "A4", 0},
  };
  for (const auto& c : cases) {
    // at() throws on a bad index, so a short list fails the check instead of reading past the end.
    const RowPlan& r = rows.at(c.index);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.boxPosition, c.box) << c.name;
    EXPECT_EQ(r.confChannel, c.conf) << c.name;
    EXPECT_EQ(r.measured, c.measured) << c.name;
    EXPECT_EQ(r.unitCode, c.unit) << c.name;
  }
  // Rows made for the first flag each measure the input named by the row itself, from A0 to B4.
  for (const auto& r : planRows({0, 0, true, false})) EXPECT_EQ(r.measured, r.name);
}

// Only A or B followed by 1..16, with no leading zero and nothing after the digits, gives a
// channel. AS rows, A0, A01, A17, B99, other letters, a bare letter, an empty name and trailing
// text all give 0.
TEST(PrecisionRows, OnlyNumberedInputRowsNameABoxChannel) {
  const struct {
    const char* name;
    int channel;
  } cases[] = {{"A1", 1},  {"A8", 8},   {"A16", 16}, {"B9", 9}, {"AS1", 0}, {"AS4", 0}, {"A0", 0},
               {"A01", 0}, {"A17", 0},  {"B99", 0},  {"C1", 0}, {"A", 0},   {"", 0},    {"A1x", 0}};
  // Streaming the name labels the failing case in the output.
  for (const auto& c : cases) EXPECT_EQ(boxChannelOfName(c.name), c.channel) << c.name;
}

// The command is C, the channel as two digits, then R for channels 1..8 or T for 9..16. Anything
// outside 1..16 gives an empty command.
TEST(SwitchboxCommand, TwoDigitsAndTheBoxLetter) {
  const struct {
    int channel;
    const char* command;
  } cases[] = {{1, "C01R"}, {3, "C03R"}, {8, "C08R"}, {9, "C09T"}, {12, "C12T"}, {16, "C16T"},
               {0, ""},     {17, ""},    {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(boxSelectCommand(c.channel), c.command) << c.channel;
}

// With default InputSettings the RTD string ends "1,4,+I,0". The standard name sets the first
// number: IEC751 gives 1, EN60751 gives 3 and "User Defined 20" gives 23. The wires, the current
// (+I, AVE or -I) and root 2 (0 or 1) fill the rest.
TEST(ConfigurationStrings, PrtAndThermocouple) {
  InputSettings s;
  EXPECT_EQ(prtConfiguration("IEC751", s), "CONF:TEMP:RTD Pt100,1,4,+I,0");
  s.wires = "3 wire";
  s.current = "Average";
  s.root2 = "On";
  EXPECT_EQ(prtConfiguration("EN60751", s), "CONF:TEMP:RTD Pt100,3,3,AVE,1");
  s.current = "Negative";
  EXPECT_EQ(prtConfiguration("User Defined 20", s), "CONF:TEMP:RTD Pt100,23,3,-I,1");

  InputSettings t;
  // Default thermocouple settings give the internal reference, INT, with a standard field of 0.
  EXPECT_EQ(tcConfiguration("K", t), "CONF:TEMP:TC K,INT,0");
  t.rjMode = "Off";
  t.rjStandard = "US/JIS";
  EXPECT_EQ(tcConfiguration("T", t), "CONF:TEMP:TC T,OFF,0");  // the standard counts only when external
  t.rjMode = "External";
  // Only when the reference is External does the stored US/JIS standard appear, here as 2.
  EXPECT_EQ(tcConfiguration("N", t), "CONF:TEMP:TC N,EXT,2");
}

// The value is everything after the first comma. It must parse as a number and be at most eleven
// characters long. Anything else, including a reply with no comma, gives kInvalidReading.
TEST(ReplyValues, MeasureReplies) {
  const struct {
    const char* reply;
    const char* value;
  } cases[] = {
      {"A0,25.123", "25.123"},
      {"A0,-0.5", "-0.5"},
      {"A0,12345.67890", "12345.67890"},  // eleven characters
      {"A0,123456.67890", kInvalidReading},  // twelve
      {"25.123", kInvalidReading},         // no comma
      {"A0,", kInvalidReading},
      {"A0,abc", kInvalidReading},
      {"A0,25.1,C", kInvalidReading},      // everything after the first comma is the value
      {"", kInvalidReading},
      {"R,109.7351", "109.7351"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseMeasureReply(c.reply), c.value) << c.reply;
}

// A FETCH reply may name what it carries or be the bare number, as SCPI instruments answer.
TEST(ReplyValues, FetchRepliesWithOrWithoutAPrefix) {
  // Unlike a MEASURE reply, a bare number is accepted here, signed or in exponent form. Text after
  // a second comma still makes the reply unreadable.
  const struct {
    const char* reply;
    const char* value;
  } cases[] = {
      {"R,109.7351", "109.7351"},
      {"109.7312", "109.7312"},
      {"+109.7312", "+109.7312"},
      {"V,0.0010234", "0.0010234"},
      {"0.0010234", "0.0010234"},
      {"-0.0004", "-0.0004"},
      {"A0,109.7", "109.7"},
      {"1.0973E+02", "1.0973E+02"},
      {"123456789012", kInvalidReading},  // twelve characters
      {"R,", kInvalidReading},
      {"OVLD", kInvalidReading},
      {"R,109.7,OHM", kInvalidReading},
      {"", kInvalidReading},
  };
  for (const auto& c : cases) EXPECT_EQ(parseFetchReply(c.reply), c.value) << c.reply;
}

// parseFieldValue reads the value that follows the given key, up to the next space. A value that
// is not a number, a missing key or an empty value gives kInvalidReading; "x" here makes the whole
// reply invalid.
TEST(ReplyValues, FieldsAndPlainValues) {
  const std::string data = "T1=25.000 T2=75.125 R1=109.7350 R2=128.8700";
  EXPECT_EQ(parseFieldValue(data, "T1="), "25.000");
  EXPECT_EQ(parseFieldValue(data, "T2="), "75.125");
  EXPECT_EQ(parseFieldValue(data, "R2="), "128.8700");
  EXPECT_EQ(parseFieldValue("T1=25.0,T2=x", "T2="), kInvalidReading);
  EXPECT_EQ(parseFieldValue("T1=25.0", "T2="), kInvalidReading);
  EXPECT_EQ(parseFieldValue("T1=", "T1="), kInvalidReading);

  // parsePlainValue trims surrounding spaces and keeps the text before any comma. It rejects words
  // and twelve-character numbers.
  EXPECT_EQ(parsePlainValue("22.125"), "22.125");
  EXPECT_EQ(parsePlainValue(" 22.125 "), "22.125");
  EXPECT_EQ(parsePlainValue("22.125,C"), "22.125");
  EXPECT_EQ(parsePlainValue("OVER"), kInvalidReading);
  EXPECT_EQ(parsePlainValue("123456789012"), kInvalidReading);
}

}  // namespace
}  // namespace vantrel
