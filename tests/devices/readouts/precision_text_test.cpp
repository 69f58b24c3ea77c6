// The texts the precision readouts build and the replies they believe.
#include <gtest/gtest.h>

#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/precision_text.h"
#include "devices/readouts/two_input_thermometer.h"

namespace vantrel {
namespace {

TEST(PrecisionReading, ValueAfterTheFirstCommaWithTheElevenCharacterRule) {
  struct Case {
    const char* reply;
    const char* expected;
  };
  const Case cases[] = {
      {"A0,25.123", "25.123"},
      {"A0,25.123\r", "25.123"},          // CR LF ending: only the line end goes
      {"A0,25.123\r\n", "25.123"},
      {"A0,-38.8", "-38.8"},
      {"A0,1234567.891", "1234567.891"},  // eleven characters
      {"A0,12345678.901", "-1000"},       // twelve
      {"A0,25.1,OHM", "-1000"},           // the rest of the reply is not a number
      {"25.123", "-1000"},                // no comma
      {"A0,", "-1000"},
      {"A0,abc", "-1000"},
      {"A0,nan", "-1000"},
      {"A0,25\r.1", "-1000"},             // a CR inside is damage, not a line end
      {"", "-1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(readingAfterComma(c.reply), c.expected) << c.reply;
}

TEST(PrecisionReading, OnlyATrailingLineEndIsCut) {
  EXPECT_EQ(withoutLineEnd("25.12\r\n"), "25.12");
  EXPECT_EQ(withoutLineEnd("25.12\n"), "25.12");  // an LF-only reply keeps its last digit
  EXPECT_EQ(withoutLineEnd("25.12"), "25.12");
  EXPECT_EQ(withoutLineEnd("\r\n"), "");
}

TEST(PrecisionReading, ChannelNamedInAReplyMustBeTheOneAsked) {
  EXPECT_TRUE(answersChannel("B0,25.1", "B0"));
  EXPECT_FALSE(answersChannel("A0,25.1", "B0"));
  EXPECT_FALSE(answersChannel("AS1,25.1", "A1"));
  EXPECT_TRUE(answersChannel("+25.1,C", "B0"));   // no channel before the comma: nothing to compare
  EXPECT_TRUE(answersChannel("25.1", "B0"));
}

TEST(TwoInputReading, StatusThenValue) {
  struct Case {
    const char* reply;
    const char* expected;
  };
  const Case cases[] = {
      {"025.000", "25.000"}, {"0-12.5", "-12.5"}, {"0+100.25", "+100.25"},
      {"325.000", "-1000"},  // broken probe
      {"4", "-1000"},        {"0", "-1000"},     {"0abc", "-1000"}, {"", "-1000"},
      {"0123456789012", "-1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTwoInputReading(c.reply), c.expected) << c.reply;
}

TEST(TwoInputReading, LabcalStatusTable) {
  const char* const expected[] = {"Data OK",      "Calibration Lost", "No A-B available",      "Broken Probe",
                                  "Command Error", "Low Battery",     "TC mVolts out of range"};
  for (char c = '0'; c <= '6'; ++c) EXPECT_EQ(labcalStatusText(c), expected[c - '0']);
  EXPECT_EQ(labcalStatusText('7'), "");
  EXPECT_EQ(labcalStatusText('A'), "");
}

}  // namespace
}  // namespace vantrel
