/*
 * Tests the two command-line functions: cliDevices, which lists catalogue entries, and
 * cliInterface, which prints an interface file. Each writes its report to one stream and its
 * errors to another, and returns an exit code. Interface files are built in a temporary folder by
 * encoding InterfaceRecord values. The printed text is split into lines and compared exactly, so
 * these tests fix both the text format and the order of the output.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "fake_selector_host.h"
#include "interface/catalogue.h"
#include "interface/cli_commands.h"
#include "interface/interface_record.h"

namespace vantrel {
namespace {

using testing::TempDir;

// std::getline drops each newline, and a final newline does not produce an empty last element. The
// line count therefore equals the number of printed lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(CliDevices, OneTabSeparatedLinePerEntry) {
  std::ostringstream out, err;
  // Success means exit code 0 and nothing at all written to the error stream.
  EXPECT_EQ(cliDevices(out, err), 0);
  EXPECT_EQ(err.str(), "");
  const auto l = lines(out.str());
  // There is exactly one line per catalogue entry. l[0] and l[2] are checked by position, so these
  // lines follow catalogue order.
  ASSERT_EQ(l.size(), catalogue().size());
  // Each line has four tab-separated fields, and the last one names the connection the entry
  // needs.
  EXPECT_EQ(l[0], "Brenlow M-Block\tBrenlow\tsource\tCOM port");
  EXPECT_EQ(l[2], "Brenlow Advanced\tBrenlow\tsource\tEthernet");
  // These two entries are searched for rather than indexed, so their positions are not fixed.
  EXPECT_NE(std::find(l.begin(), l.end(), "ASL SB250 8 Chan Switchbox\tASL\tswitchbox\tF250 channel"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "Tevra Video Link\tWebcam\tvideo\tWebcam Video"), l.end());
}

// One family's entries, as the member scripts of tests/cli read them; a family there is not is
// refused with the families there are.
TEST(CliDevices, OneFamilysEntriesOrARefusal) {
  std::ostringstream out, err;
  EXPECT_EQ(cliDevices(out, err, "bridges"), 0);
  // Filtering by family keeps the catalogue order and mixes makers and kinds, such as the
  // switchboxes among the thermometers.
  EXPECT_EQ(lines(out.str()), (std::vector<std::string>{
                                  "Brenlow Olvex\tBrenlow\tthermometer\tCOM port",
                                  "Brenlow Dravik-MS\tBrenlow\tthermometer\tCOM port",
                                  "Brenlow Dravik-SB\tBrenlow\tthermometer\tCOM port",
                                  "Brenlow Olvex-SB\tBrenlow\tthermometer\tCOM port",
                                  "ASL F200 2-Chan\tASL\tthermometer\tCOM port",
                                  "ASL F200 8-Chan\tASL\tthermometer\tCOM port",
                                  "ASL F250 Precision Thermometer\tASL\tthermometer\tCOM port",
                                  "ASL SB250 8 Chan Switchbox\tASL\tswitchbox\tF250 channel",
                                  "ASL SB250 16 Chan Switchbox\tASL\tswitchbox\tF250 channel",
                                  "ASL F150 Precision Thermometer\tASL\tthermometer\tCOM port",
                              }));
  std::ostringstream none, why;
  // An unknown family gives exit code 2 and empty output. The leading space and trailing comma
  // show that "bridges" appears inside a comma-separated list of the known families.
  EXPECT_EQ(cliDevices(none, why, "kettles"), 2);
  EXPECT_EQ(none.str(), "");
  EXPECT_NE(why.str().find("no family \"kettles\""), std::string::npos) << why.str();
  EXPECT_NE(why.str().find(" bridges,"), std::string::npos) << why.str();
}

// Each test gets its own TempDir, which deletes its folder when the fixture is destroyed.
class CliInterface : public ::testing::Test {
 protected:
  TempDir dir;
  std::ostringstream out, err;

  // Encodes the records into file bytes, writes them under name, and returns the full path for
  // cliInterface.
  std::string write(const std::string& name, const std::vector<InterfaceRecord>& records) {
    return dir.write(name, *encodeInterfaceFile(records));
  }
};

TEST_F(CliInterface, PrintsPortsDevicesAndSettings) {
  // integers[0] = 2 comes out below as "Channel 1 Function" set to Ohms, and texts[0] comes out as
  // the Channel 3 function value.
  InterfaceRecord olvex{"COM1", "Brenlow Olvex", {}, {}, {}};
  olvex.integers[0] = 2;
  olvex.texts[0] = "100";
  // A record with an empty device name prints "(no device)" and no setting lines.
  InterfaceRecord empty{"/dev/ttyUSB0", "", {}, {}, {}};
  InterfaceRecord dostmann{"COM2", "Dostmann 600", {}, {}, {}};
  EXPECT_EQ(cliInterface(write("a.int", {olvex, empty, dostmann}), out, err), 0);
  EXPECT_EQ(err.str(), "");
  const auto l = lines(out.str());
  // Only the first and last lines are pinned, because the number of Olvex setting lines is not
  // checked.
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], "COM1\tBrenlow Olvex");
  // Setting lines start with a tab. They are not sorted by name, since Channel 3 comes before
  // Channel 1 here.
  EXPECT_EQ(l[1], "\tChannel 3 Function Value\t100");
  EXPECT_EQ(l[2], "\tChannel 1 Function\tOhms");
  // The Dostmann line follows straight after this one because that device has no settings layout.
  EXPECT_EQ(l[l.size() - 2], "/dev/ttyUSB0\t(no device)");
  EXPECT_EQ(l.back(), "COM2\tDostmann 600");
}

TEST_F(CliInterface, DamagedOrMissingFileGivesOneLineAndFails) {
  // Bytes of 'x' running three past one record length are not read as an interface file.
  const std::string path = dir.write("bad.int", std::string(InterfaceRecord::kSize + 3, 'x'));
  // A damaged file fails before anything reaches the output stream, and it is reported on exactly
  // one error line.
  EXPECT_NE(cliInterface(path, out, err), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(lines(err.str()).size(), 1u);
  EXPECT_NE(err.str().find("not an interface file"), std::string::npos);

  std::ostringstream out2, err2;
  // A missing file is also reported in a single line, with a non-zero code.
  EXPECT_NE(cliInterface(dir.file("missing.int"), out2, err2), 0);
  EXPECT_EQ(lines(err2.str()).size(), 1u);
}

TEST_F(CliInterface, UnknownDevicesAndOutOfRangeSettingsAreReported) {
  // The name holds a control byte and a byte outside ASCII, which tests how the name is shown.
  InterfaceRecord unknown{"COM1", "Brenlow \x01Olvex\xE9", {}, {}, {}};
  InterfaceRecord euro{"COM2", "Eurotherm PID", {}, {}, {}};
  // A stored flag that the Eurotherm layout cannot show.
  euro.flags[0] = 5;
  // Problems in records make the exit code non-zero, but every record is still printed.
  EXPECT_NE(cliInterface(write("b.int", {unknown, euro}), out, err), 0);
  EXPECT_EQ(lines(out.str())[0], "COM1\tBrenlow ?Olvex\xC3\xA9");  // shown as UTF-8, controls masked
  // Each error names its record, counting from 1, after the "vantrel-cli:" prefix.
  EXPECT_EQ(lines(err.str()),
            (std::vector<std::string>{"vantrel-cli: record 1: unknown instrument \"Brenlow ?Olvex\xC3\xA9\"",
                                      "vantrel-cli: record 2: 35xx: stored value 5 is out of range"}));
}

}  // namespace
}  // namespace vantrel
