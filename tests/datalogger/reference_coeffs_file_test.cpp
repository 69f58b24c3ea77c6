// "ReferenceCoeffs.txt": the 13 lines per option, reading back, the OK checks, damaged files.
#include "datalogger/reference_coeffs_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/text_tables.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

// Ends every line, including the last, with CR LF; for example {"a","b"} gives "a\r\nb\r\n", the
// form EncodeReferenceCoeffs is compared against.
std::string joinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Binary mode keeps the CR LF pairs, so the bytes can be compared with EncodeReferenceCoeffs
// output.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement, before the caller reads
// the file again.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The leading space in the third coefficient is written to its line unchanged and must still parse
// as 1e-7 on reading.
ReferenceStandard thermocouplePage() {
  ReferenceStandard p;
  p.serialNumber = "TC-0042";
  p.option = ReferenceOption::Thermocouple;
  p.thermocoupleType = ThermocoupleType::N;
  p.outputUnits = EmfUnits::MicroVolts;
  p.thermocoupleCoeffs = {"1.5E-2", "-3.25e-5", " 0.0000001"};
  return p;
}

ReferenceStandard its90Page() {
  ReferenceStandard p;
  p.serialNumber = "SPRT 5187";
  p.option = ReferenceOption::Its90;
  p.its90 = {"-2.5e-4", "1.5e-5", "0", "0", "-1.2e-4", "3.5e-5", "3.376", "25.5012"};
  return p;
}

ReferenceStandard curveFitPage() {
  ReferenceStandard p;
  p.serialNumber = "STD/7";
  p.option = ReferenceOption::CurveFit;
  p.outputUnits = EmfUnits::MilliVolts;
  p.curveFitCoeffs = {"0.00001", "-0.0002", "1.0003", "-0.04"};
  return p;
}

TEST(ReferenceCoeffsFile, EachOptionWritesItsThirteenLines) {
  ReferenceStandard none;
  none.serialNumber = "X1";
  struct Case {
    ReferenceStandard page;
    std::vector<std::string> lines;
  };
  // Line layout: 0-3 are coefficients, 4 the option or type number, 6 the units, 7 the conversion
  // flag, 8 the serial, and 9-12 extra ITS-90 values. "None" writes the reset curve-fit texts 0 0
  // 1 0 with units 1 and flag 0. Curve-fit differs from it only by flag 1 and its own texts.
  const Case cases[] = {
      {none, {"0", "0", "1", "0", "0", "0", "1", "0", "X1", "0", "0", "0", "0"}},
      {thermocouplePage(),
       {"1.5E-2", "-3.25e-5", " 0.0000001", "0", "5", "0", "2", "1", "TC-0042", "0", "0", "0", "0"}},
      {its90Page(),
       {"-2.5e-4", "1.5e-5", "0", "0", "9", "0", "1", "1", "SPRT 5187", "3.376", "25.5012", "-1.2e-4", "3.5e-5"}},
      {curveFitPage(), {"0.00001", "-0.0002", "1.0003", "-0.04", "0", "0", "0", "1", "STD/7", "0", "0", "0", "0"}},
  };
  // The option is streamed as an int so a failure names its case.
  for (const Case& c : cases)
    EXPECT_EQ(EncodeReferenceCoeffs(c.page), joinCrLf(c.lines)) << static_cast<int>(c.page.option);
}

TEST(ReferenceCoeffsFile, TheTypeNumberIsTheListIndexPlusOne) {
  ReferenceStandard p = thermocouplePage();
  for (int i = 0; i < kThermocoupleTypeCount; ++i) {
    p.thermocoupleType = static_cast<ThermocoupleType>(i);
    const auto lines = ReferenceCoeffsLines(p);
    EXPECT_EQ(lines[4], std::to_string(i + 1));
    EXPECT_EQ(DecodeReferenceCoeffs(EncodeReferenceCoeffs(p)).standard.thermocoupleType, p.thermocoupleType);
  }
}

TEST(ReferenceCoeffsFile, ReadingBackRestoresThePageAndLoadsTheCoefficients) {
  struct Case {
    ReferenceStandard page;
    std::array<double, 4> coeffs;
  };
  const Case cases[] = {
      {thermocouplePage(), {1.5e-2, -3.25e-5, 1e-7, 0}},
      {its90Page(), {-2.5e-4, 1.5e-5, 0, 0}},
      {curveFitPage(), {1e-5, -2e-4, 1.0003, -0.04}},
  };
  for (const Case& c : cases) {
    const ReferenceCoeffsLoad load = DecodeReferenceCoeffs(EncodeReferenceCoeffs(c.page));
    EXPECT_TRUE(load.messages.empty());
    EXPECT_FALSE(load.damaged);
    ReferenceStandard expected = c.page;
    expected.coeffs = c.coeffs;
    const auto lines = ReferenceCoeffsLines(c.page);
    expected.recordCoeffTexts = {lines[0], lines[1], lines[2], lines[3]};
    if (c.page.option == ReferenceOption::Its90) expected.outputUnits = EmfUnits::Volts;  // line 7 holds "1"
    EXPECT_EQ(load.standard, expected) << static_cast<int>(c.page.option);
    // Written again, the file is the same bytes.
    EXPECT_EQ(EncodeReferenceCoeffs(load.standard), EncodeReferenceCoeffs(c.page));
  }
}

// A coefficient line that is not a number loads as 0, except C, which falls back to 1. Each bad
// line adds a message in order: 19 for A through 22 for D. "1e999" overflows and counts as bad,
// while "--1" in C gives 1.
TEST(ReferenceCoeffsFile, CoefficientLinesThatAreNotNumbersLoadNoCorrectionAndSaySo) {
  struct Case {
    std::array<const char*, 4> lines;
    std::array<double, 4> coeffs;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {{"abc", "2", "3", "4"}, {0, 2, 3, 4}, {19}},
      {{"1", "2", "", "4"}, {1, 2, 1, 4}, {21}},
      {{"1", "2,5x", "3", "1e999"}, {1, 0, 3, 0}, {20, 22}},
      {{"\x01\xff", "-", "--1", "0x10"}, {0, 0, 1, 0}, {19, 20, 21, 22}},
  };
  for (const Case& c : cases) {
    // The fixed tail of option 0, units 1, flag 1 and serial "S" decodes as curve-fit.
    const auto load = DecodeReferenceCoeffs(
        joinCrLf({c.lines[0], c.lines[1], c.lines[2], c.lines[3], "0", "0", "1", "1", "S", "0", "0", "0", "0"}));
    EXPECT_EQ(load.standard.coeffs, c.coeffs);
    std::vector<std::string> expected;
    for (int m : c.messages) expected.push_back(Message(m));
    EXPECT_EQ(load.messages, expected);
    EXPECT_EQ(load.standard.option, ReferenceOption::CurveFit);
    // The texts as read still go into the channel records.
    EXPECT_EQ(load.standard.recordCoeffTexts[0], c.lines[0]);
  }
}

TEST(ReferenceCoeffsFile, OptionAndUnitsLines) {
  struct Case {
    const char* what;
    const char* line5;
    const char* line7;
    const char* line8;
    ReferenceOption option;
    EmfUnits units;
  };
  const Case cases[] = {
      {"conversion off", "4", "2", "0", ReferenceOption::None, EmfUnits::MicroVolts},
      {"line 8 must be exactly 1", "4", "2", "1.0", ReferenceOption::None, EmfUnits::MicroVolts},
      {"type number", "4", "0", "1", ReferenceOption::Thermocouple, EmfUnits::MilliVolts},
      {"option not an integer", "x", "1", "1", ReferenceOption::CurveFit, EmfUnits::Volts},
      {"units not an integer", "9", "1.5", "1", ReferenceOption::Its90, EmfUnits::MilliVolts},
      {"units out of the list", "0", "7", "1", ReferenceOption::CurveFit, EmfUnits::MilliVolts},
      {"unknown option number", "10", "1", "1", ReferenceOption::None, EmfUnits::Volts},
      {"negative option number", "-1", "1", "1", ReferenceOption::None, EmfUnits::Volts},
  };
  for (const Case& c : cases) {
    const auto load =
        DecodeReferenceCoeffs(joinCrLf({"0", "0", "1", "0", c.line5, "0", c.line7, c.line8, "S", "0", "0", "0", "0"}));
    EXPECT_EQ(load.standard.option, c.option) << c.what;
    EXPECT_EQ(load.standard.outputUnits, c.units) << c.what;
    EXPECT_TRUE(load.messages.empty()) << c.what;
  }
}

// Thermocouple files store no curve-fit or ITS-90 fields, so decoding leaves those at their reset
// values.
TEST(ReferenceCoeffsFile, FieldsNotStoredForTheOptionKeepTheirResetValues) {
  // A thermocouple file: the curve-fit and ITS-90 fields are reset, C of the curve-fit to "1".
  const auto load = DecodeReferenceCoeffs(EncodeReferenceCoeffs(thermocouplePage()));
  EXPECT_EQ(load.standard.curveFitCoeffs, (std::array<std::string, 4>{"0", "0", "1", "0"}));
  EXPECT_EQ(load.standard.its90, Its90Fields{});
}

// Twelve lines, one short, count as damaged, as do an empty text, a single blank line and binary
// noise. Each gives message 23 and a default standard, and that default passes 12.5 through
// unchanged.
TEST(ReferenceCoeffsFile, ShortOrDamagedFilesKeepTheDefaultsAndSaySo) {
  const std::string twelve = joinCrLf({"5", "5", "5", "5", "0", "0", "1", "1", "S", "0", "0", "0"});
  // The explicit length keeps the embedded NUL bytes, which a plain C-string constructor would
  // stop at.
  const std::string cases[] = {"", "\r\n", twelve, std::string("\0\0\0\xff\xfe garbage", 14),
                               std::string(5000, '\x9c')};
  for (const std::string& bytes : cases) {
    const auto load = DecodeReferenceCoeffs(bytes);
    EXPECT_TRUE(load.damaged);
    EXPECT_EQ(load.messages, std::vector<std::string>{Message(23)});
    EXPECT_EQ(load.standard, ReferenceStandard{});
    EXPECT_EQ(ApplyReferenceCorrection(12.5, load.standard), 12.5);
  }
}

// Bare LF line ends are accepted, and so is a last line without any end.
TEST(ReferenceCoeffsFile, LineFeedsAloneAndAMissingLastLineEndAreRead) {
  auto text = std::string("1\n2\n3\n4\n0\n0\n1\n1\nS\n0\n0\n0\n0");
  const auto load = DecodeReferenceCoeffs(text);
  EXPECT_FALSE(load.damaged);
  EXPECT_EQ(load.standard.coeffs, (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(load.standard.serialNumber, "S");
}

// A field's text is cut at its first line end when written. The serial "AB\r\nCD" becomes "AB" and
// "1\n2" becomes "1", so the file keeps 13 lines and still decodes as curve-fit.
TEST(ReferenceCoeffsFile, LineEndsTypedIntoAFieldCannotShiftTheLines) {
  ReferenceStandard p = curveFitPage();
  p.serialNumber = "AB\r\nCD";
  p.curveFitCoeffs[0] = "1\n2";
  const auto lines = ReferenceCoeffsLines(p);
  EXPECT_EQ(lines[8], "AB");
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(DecodeReferenceCoeffs(EncodeReferenceCoeffs(p)).standard.option, ReferenceOption::CurveFit);
}

// Only the chosen option's fields are checked, and the first failing one decides the message.
// Thermocouple A-C give 19-21, curve-fit A-D give 19-22, ITS-90 above A-D give 19-22, both below
// fields give 22, W Al gives 19 and Rwtp gives 20.
TEST(ReferenceCoeffsFile, OkChecksTheChosenOptionsFieldsInOrder) {
  struct Case {
    const char* what;
    ReferenceStandard page;
    std::optional<int> message;
  };
  // "1..2" has two points and so is not a number.
  auto tc = [](int field) {
    ReferenceStandard p = thermocouplePage();
    p.thermocoupleCoeffs[field] = "1..2";
    return p;
  };
  auto cf = [](int field) {
    ReferenceStandard p = curveFitPage();
    p.curveFitCoeffs[field] = "";
    return p;
  };
  // Uses a pointer to member, so one lambda can spoil any single ITS-90 field.
  auto its = [](std::string Its90Fields::*field) {
    ReferenceStandard p = its90Page();
    p.its90.*field = "x";
    return p;
  };
  ReferenceStandard noneWithJunk = curveFitPage();
  noneWithJunk.option = ReferenceOption::None;
  noneWithJunk.curveFitCoeffs = {"a", "b", "c", "d"};
  ReferenceStandard tcIgnoresD = thermocouplePage();
  tcIgnoresD.curveFitCoeffs[3] = "junk";
  // With both Rwtp and above C bad, the expected 21 shows that above C is checked before Rwtp.
  ReferenceStandard firstWins = its90Page();
  firstWins.its90.rwtp = "x";
  firstWins.its90.aboveC = "x";
  const Case cases[] = {
      {"none checks nothing", noneWithJunk, std::nullopt},
      {"valid thermocouple", thermocouplePage(), std::nullopt},
      {"valid ITS-90", its90Page(), std::nullopt},
      {"valid curve-fit", curveFitPage(), std::nullopt},
      {"other options' fields", tcIgnoresD, std::nullopt},
      {"tc A", tc(0), 19}, {"tc B", tc(1), 20}, {"tc C", tc(2), 21},
      {"cf A", cf(0), 19}, {"cf B", cf(1), 20}, {"cf C", cf(2), 21}, {"cf D", cf(3), 22},
      {"its above A", its(&Its90Fields::aboveA), 19}, {"its above B", its(&Its90Fields::aboveB), 20},
      {"its above C", its(&Its90Fields::aboveC), 21}, {"its above D", its(&Its90Fields::aboveD), 22},
      {"its below A", its(&Its90Fields::belowA), 22}, {"its below B", its(&Its90Fields::belowB), 22},
      {"its W Al", its(&Its90Fields::wAl), 19},       {"its Rwtp", its(&Its90Fields::rwtp), 20},
      {"first failing field", firstWins, 21},
  };
  for (const Case& c : cases) {
    const auto message = CheckReferenceFields(c.page);
    if (c.message) {
      EXPECT_EQ(message, Message(*c.message)) << c.what;
    } else {
      EXPECT_EQ(message, std::nullopt) << c.what;
    }
  }
}

// LoadReferenceCoeffs and SaveReferenceCoeffs called without a path use the file in this scratch
// folder, as the bytes read through file() confirm.
class ReferenceCoeffsFolder : public ::testing::Test {
 protected:
  testing_support::ScratchProgramFolder folder_{"vantrel-refcoeffs"};
  std::filesystem::path file() const { return folder_.path() / "ReferenceCoeffs.txt"; }
};

// The first load reports zero coefficients and no message while writing the None layout with an
// empty serial. That file holds C = 1, so the second load reads 0 0 1 0.
TEST_F(ReferenceCoeffsFolder, AMissingFileIsCreatedWithNoCorrectionSilently) {
  const auto load = LoadReferenceCoeffs();
  EXPECT_TRUE(load.created);
  EXPECT_TRUE(load.messages.empty());
  EXPECT_EQ(load.standard.option, ReferenceOption::None);
  EXPECT_EQ(load.standard.coeffs, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(fileBytes(file()), "0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\r\n0\r\n0\r\n0\r\n0\r\n");
  // The next load reads it: the "None" column keeps C = 1.
  const auto again = LoadReferenceCoeffs();
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.standard.coeffs, (std::array<double, 4>{0, 0, 1, 0}));
}

// A save that passes the check writes exactly the encoded bytes and then reloads them. It leaves
// no ".saving" file behind.
TEST_F(ReferenceCoeffsFolder, OkWritesTheFileAndReadsItBack) {
  const ReferenceCoeffsSave save = SaveReferenceCoeffs(its90Page());
  ASSERT_TRUE(save.saved);
  EXPECT_EQ(save.message, std::nullopt);
  EXPECT_EQ(fileBytes(file()), EncodeReferenceCoeffs(its90Page()));
  EXPECT_EQ(save.reloaded.standard.option, ReferenceOption::Its90);
  EXPECT_EQ(save.reloaded.standard.its90, its90Page().its90);
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".saving"));
}

// The bad B field stops the save with message 20, and the curve-fit file written earlier stays
// byte for byte.
TEST_F(ReferenceCoeffsFolder, AFailedCheckSavesNothing) {
  writeBytes(file(), EncodeReferenceCoeffs(curveFitPage()));
  ReferenceStandard bad = thermocouplePage();
  bad.thermocoupleCoeffs[1] = "1,2,3";
  const ReferenceCoeffsSave save = SaveReferenceCoeffs(bad);
  EXPECT_FALSE(save.saved);
  EXPECT_EQ(save.message, Message(20));
  EXPECT_EQ(fileBytes(file()), EncodeReferenceCoeffs(curveFitPage()));
}

// A save into a folder that does not exist fails with a message containing message 13. A path that
// names a folder loads as damaged with message 23.
TEST_F(ReferenceCoeffsFolder, AFileThatCannotBeWrittenOrReadIsReported) {
  const auto missingFolder = (folder_.path() / "no-such-folder" / "ReferenceCoeffs.txt").string();
  const ReferenceCoeffsSave save = SaveReferenceCoeffs(missingFolder, curveFitPage());
  EXPECT_FALSE(save.saved);
  ASSERT_TRUE(save.message);
  EXPECT_NE(save.message->find(Message(13)), std::string::npos);

  // This creates a folder at the file's own path, so the load cannot read it as a file.
  std::filesystem::create_directories(file());  // a folder where the file should be
  const auto load = LoadReferenceCoeffs(file().string());
  EXPECT_TRUE(load.damaged);
  EXPECT_EQ(load.messages, std::vector<std::string>{Message(23)});
}

}  // namespace
}  // namespace vantrel
