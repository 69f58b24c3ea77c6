// "dps.txt": the default decimal places kept in the program folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/program_folder.h"
#include "datalogger_fakes.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

// Each test gets its own scratch folder named "vantrel-dps", so dps.txt starts out absent, and the
// loggers built by the rigs read and write that same file.
class DecimalDefaultsFile : public ::testing::Test {
 protected:
  // Binary mode keeps the "\r\n" line ends intact, so tests compare the exact bytes the logger
  // wrote.
  std::string read() const {
    std::ifstream in(folder.path() / "dps.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& bytes) const {
    std::ofstream(folder.path() / "dps.txt", std::ios::binary) << bytes;
  }
  testing_support::ScratchProgramFolder folder{"vantrel-dps"};
};

TEST_F(DecimalDefaultsFile, MissingFileGivesTheBuiltInDefaults) {
  testing_support::DataloggerRig rig;
  EXPECT_EQ(rig.logger->decimalDefaults().valueFormat, "0.0");
  EXPECT_EQ(rig.logger->decimalDefaults().probeFormat, "0.000");
  EXPECT_FALSE(rig.logger->decimalDefaults().useForAllChannels);
}

TEST_F(DecimalDefaultsFile, SavedAsThreeLinesAndReadBack) {
  testing_support::DataloggerRig rig;
  ASSERT_TRUE(rig.logger->saveDecimalDefaults({"0.00", "0.00000", true}));
  // There is one line per field, each ended by "\r\n": the value format, the probe format, then
  // the flag written as 1.
  EXPECT_EQ(read(), "0.00\r\n0.00000\r\n1\r\n");
  testing_support::DataloggerRig again;
  EXPECT_EQ(again.logger->decimalDefaults().valueFormat, "0.00");
  EXPECT_EQ(again.logger->decimalDefaults().probeFormat, "0.00000");
  EXPECT_TRUE(again.logger->decimalDefaults().useForAllChannels);
}

TEST_F(DecimalDefaultsFile, LinesThatAreNoListItemKeepTheDefault) {
  // "three" and "yes" are not accepted, so only the first line is taken; the probe format and the
  // flag keep their built-in values.
  write("0.0000\r\nthree\r\nyes\r\n");
  testing_support::DataloggerRig rig;
  EXPECT_EQ(rig.logger->decimalDefaults().valueFormat, "0.0000");
  EXPECT_EQ(rig.logger->decimalDefaults().probeFormat, "0.000");
  EXPECT_FALSE(rig.logger->decimalDefaults().useForAllChannels);
  // The value is reloaded from "0.0000" to "0.0", which shows that loading replaces the earlier
  // value, while the missing lines leave the default.
  write("0.0");  // a truncated file
  rig.logger->loadDecimalDefaults();
  EXPECT_EQ(rig.logger->decimalDefaults().valueFormat, "0.0");
  EXPECT_EQ(rig.logger->decimalDefaults().probeFormat, "0.000");
}

}  // namespace
}  // namespace vantrel
