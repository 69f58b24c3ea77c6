/*
 * Tests the writer of the comparison (.mpf) file: the digit pattern taken from a reference text,
 * formatting a value to that pattern, which records take part, the byte-exact heading and data
 * lines, and the handling of invalid readings, bad text and file errors. The fixture builds five
 * channel records, all with set-point "25.000" and reference mean "25.013", and points a
 * ComparisonInput at them with the reference at index 2. Tests then edit records_ in place, and
 * input_ sees each edit through its pointer. SetUp forces '.' as the decimal separator and
 * TearDown restores the saved formats, so a test that switches to ',' leaves the others unchanged.
 */
#include "datalogger/comparison_file.h"

#include <gtest/gtest.h>

#include "datalogger/store_file.h"
#include "devices/framework/date_time.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

using testing_support::readBytes;
using testing_support::TempFolder;

class ComparisonFile : public testing::Test {
 protected:
  void SetUp() override {
    // Kept whole so TearDown can put back every format field a test changes, not only the
    // separator.
    saved_ = userFormats();
    userFormats().decimalSeparator = '.';
    // Row 1 the source's set-point, row 2 its process value, row 3 the reference, then two units.
    const char* labels[] = {"Setpoint", "Proc Var", "Reference PRT", "UUT 1", "UUT 10"};
    const char* means[] = {"25.00", "25.02", "25.013", "25.020", "24.9"};
    for (const char* label : labels) {
      ChannelRecord r;
      r.channelLabel = label;
      r.setpoints[0] = "25.000";
      r.referenceMeans[0] = "25.013";
      // records_.size() is the index of the record about to be pushed, so label i gets means[i]:
      // "UUT 1" reads "25.020" and "UUT 10" reads "24.9".
      r.channelMeans[0] = means[records_.size()];
      records_.push_back(r);
    }
    // input_ keeps a pointer, not a copy: no test may push to records_ after this, or the
    // pointer's target could move.
    input_.records = &records_;
    // Index 2 is "Reference PRT".
    input_.referenceRecord = 2;
    // One serial per record at the same index; the unit serials sit on the units' own rows 3 and
    // 4.
    input_.unitSerials = {"", "", "R-1", "S-1", "S-10"};
  }
  void TearDown() override { userFormats() = saved_; }

  std::vector<ChannelRecord> records_;
  ComparisonInput input_;
  UserFormats saved_;
  TempFolder folder_{"vantrel-mpf"};
};

// Each digit becomes '0', the current separator is kept, and everything else is dropped: the minus
// of "-1000", the space and the 'e' of " 1.2e3", which gives "0.00".
TEST_F(ComparisonFile, DifferencePatternKeepsDigitsAndTheSeparator) {
  const struct {
    char separator;
    const char* text;
    const char* pattern;
  } cases[] = {
      {'.', "25.013", "00.000"}, {'.', "-1000", "0000"}, {'.', "0.5", "0.0"},
      {',', "25,013", "00,000"}, {'.', " 1.2e3", "0.00"},
  };
  for (const auto& c : cases) {
    userFormats().decimalSeparator = c.separator;
    EXPECT_EQ(differencePattern(c.text), c.pattern) << c.text;
  }
}

// The cases show the pattern fixes the decimals and the least number of integer digits: 5 with
// "0000" is "0005". A wider integer part is kept whole (123.4567 gives "123.46"), rounding may add
// a digit (9.9996 gives "10.000"), -7.25 rounds away from zero to "-7.3", and a value that rounds
// to zero loses its sign ("0.000").
TEST_F(ComparisonFile, PatternFormatting) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {0.012, "00.000", "00.012"},   {-0.012, "00.000", "-00.012"}, {123.4567, "0.00", "123.46"},
      {-0.0001, "0.000", "0.000"},   {5, "0000", "0005"},           {-7.25, "0.0", "-7.3"},
      {0.5, ".00", ".50"},           {0.0125, "0.000", "0.013"},    {9.9996, "0.000", "10.000"},
      {0.006, "0.00", "0.01"},       {0.004, "0.00", "0.00"},       {1234567.5, "0", "1234568"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatWithPattern(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  // Under ',' the pattern's separator and the output's are both ','.
  userFormats().decimalSeparator = ',';
  EXPECT_EQ(formatWithPattern(-0.25, "00,000"), "-00,250");
}

// Set-point, process-value and reference records are left out, and units take part. The label
// checks accept other case and extra text ("HEATER SETPOINT", "proc var 2"). With referenceRecord
// -1, no record counts as the reference, so record 2 takes part.
TEST_F(ComparisonFile, SourceRowsAndTheReferenceTakeNoPart) {
  const bool expected[] = {false, false, false, true, true};
  for (std::size_t i = 0; i < records_.size(); ++i) EXPECT_EQ(takesPartInComparison(input_, i), expected[i]) << i;
  records_[0].channelLabel = "HEATER SETPOINT";
  records_[1].channelLabel = "proc var 2";
  EXPECT_FALSE(takesPartInComparison(input_, 0));
  EXPECT_FALSE(takesPartInComparison(input_, 1));
  input_.referenceRecord = -1;
  EXPECT_TRUE(takesPartInComparison(input_, 2));
}

// Two appends to one file: the two heading lines are written once, then one data line per call.
TEST_F(ComparisonFile, HeadingAndLineAreByteExact) {
  const std::string file = folder_.file("block.mpf");
  ASSERT_TRUE(appendComparisonLine(file, input_));
  records_[3].channelMeans[0] = "25.003";
  ASSERT_TRUE(appendComparisonLine(file, input_));

  auto p = [](const std::string& s) { return padField(s); };
  // Each unit is named by the serial on its own row: UUT 1 must not take the serial of UUT 10.
  const std::string line1 = "\t\t" + p("Value 1 S-1") + "\t\t" + p("Value 2 S-10") + "\t\t\r\n";
  const std::string line2 = p("SetPoint") + "\t" + p("Reference") + "\t" + p("Value 1") + "\t" + p("Difference 1") + "\t" +
                            p("Value 2") + "\t" + p("Difference 2") + "\t\r\n";
  // The pattern "00.000" comes from the reference "25.013": 25.020 - 25.013 = 0.007 gives
  // "00.007", and 24.9 - 25.013 = -0.113 gives "-00.113". The set-point "25.000" is written as
  // "25" and the mean "25.020" as "25.02".
  const std::string point1 = p("25") + "\t" + p("25.013") + "\t" + p("25.02") + "\t" + p("00.007") + "\t" + p("24.9") +
                             "\t" + p("-00.113") + "\t\r\n";
  // UUT 1 now reads 25.003, and 25.003 - 25.013 = -0.010 gives "-00.010".
  const std::string point2 = p("25") + "\t" + p("25.013") + "\t" + p("25.003") + "\t" + p("-00.010") + "\t" + p("24.9") +
                             "\t" + p("-00.113") + "\t\r\n";
  EXPECT_EQ(readBytes(file), line1 + line2 + point1 + point2);
}

// Never a difference from an invalid-reading mark nor for a skipped point: "-1000" would make a
// unit read 1025 degrees off.
TEST_F(ComparisonFile, NoDifferenceWithoutAValidReferenceOrMean) {
  auto p = [](const std::string& s) { return padField(s); };
  const struct {
    const char* what;
    std::int32_t status;
    const char* referenceMean;
    const char* unit1Mean;
    std::string line;
  } cases[] = {
      {"skipped point", kStatusSkipped, "25.013", "25.020",
       p("25") + "\t" + p("Skipped") + "\t" + p("25.02") + "\t" + p("") + "\t" + p("24.9") + "\t" + p("") + "\t\r\n"},
      {"skipped with an unfilled window", kStatusSkipped, "-1000", "25.020",
       p("25") + "\t" + p("Skipped") + "\t" + p("25.02") + "\t" + p("") + "\t" + p("24.9") + "\t" + p("") + "\t\r\n"},
      {"reference correction fault", kStatusPostStability, "-5000", "25.020",
       p("25") + "\t" + p("-5000") + "\t" + p("25.02") + "\t" + p("") + "\t" + p("24.9") + "\t" + p("") + "\t\r\n"},
      {"one unit without readings", kStatusPostStability, "25.013", "-1000",
       p("25") + "\t" + p("25.013") + "\t" + p("-1000") + "\t" + p("") + "\t" + p("24.9") + "\t" + p("-00.113") +
           "\t\r\n"},
  };
  // Only records_[0]'s reference mean is changed, and the reference column follows it, so the line
  // takes the reference mean from the first record. Every case sets all the fields it depends on,
  // so no case inherits state from the one before.
  for (const auto& c : cases) {
    // A point left or judged as a whole marks every record, the reference's among them.
    for (ChannelRecord& record : records_) record.readingStatus[0] = c.status;
    records_[0].referenceMeans[0] = c.referenceMean;
    records_[3].channelMeans[0] = c.unit1Mean;
    EXPECT_EQ(comparisonLine(input_), c.line) << c.what;
  }
}

// A unit whose instrument fell silent is marked on its own: no value to take for a result, no
// difference; the reference and the other unit stand. A silent reference marks the whole point.
TEST_F(ComparisonFile, SilentInstrumentsAreNamedInsteadOfTheirValues) {
  auto p = [](const std::string& s) { return padField(s); };
  // Only UUT 1 is marked skipped: its value column reads "Silent" with no difference, while UUT 10
  // keeps its -00.113.
  for (ChannelRecord& record : records_) record.readingStatus[0] = kStatusPostStability;
  records_[3].readingStatus[0] = kStatusSkipped;
  EXPECT_EQ(comparisonLine(input_), p("25") + "\t" + p("25.013") + "\t" + p("Silent") + "\t" + p("") + "\t" + p("24.9") +
                                        "\t" + p("-00.113") + "\t\r\n");

  // With every record skipped, a mean count of "1" and a reference reading of "-1000", the
  // reference column reads "Silent" rather than the "Skipped" of the earlier test, and no unit
  // gets a difference.
  for (ChannelRecord& record : records_) {
    record.readingStatus[0] = kStatusSkipped;
    record.meanCount = "1";
    record.referenceReadings[0] = "-1000";
  }
  EXPECT_EQ(comparisonLine(input_), p("25") + "\t" + p("Silent") + "\t" + p("25.02") + "\t" + p("") + "\t" + p("24.9") +
                                        "\t" + p("") + "\t\r\n");
}

TEST_F(ComparisonFile, MissingUnitRowShowsAQuestionMark) {
  // Record 4 has no serial entry, so its heading shows "?".
  input_.unitSerials.resize(4);
  EXPECT_NE(comparisonHeading(input_).find(padField("Value 2 ?")), std::string::npos);
}

TEST_F(ComparisonFile, TextThatIsNotANumberAbandonsTheLine) {
  const struct {
    const char* what;
    std::string* text;
  } cases[] = {
      {"set-point", &records_[0].setpoints[0]},
      {"reference mean", &records_[0].referenceMeans[0]},
      {"channel mean", &records_[4].channelMeans[0]},
  };
  // Each case writes its own file and restores the field afterwards, so exactly one field is bad
  // per case.
  for (const auto& c : cases) {
    const std::string file = folder_.file(std::string(c.what) + ".mpf");
    const std::string kept = *c.text;
    *c.text = "-";
    EXPECT_FALSE(appendComparisonLine(file, input_)) << c.what;
    // The heading is written before the bad text is found, so the file holds the heading and no
    // partial data line.
    EXPECT_EQ(readBytes(file), comparisonHeading(input_)) << c.what;
    *c.text = kept;
  }
}

// An absent directory, an empty path and an empty record list all give false rather than an
// exception.
TEST_F(ComparisonFile, FileErrorsAreSilent) {
  EXPECT_FALSE(appendComparisonLine(folder_.file("missing/block.mpf"), input_));
  EXPECT_FALSE(appendComparisonLine("", input_));
  std::vector<ChannelRecord> none;
  input_.records = &none;
  EXPECT_FALSE(appendComparisonLine(folder_.file("empty.mpf"), input_));
}

}  // namespace
}  // namespace vantrel
