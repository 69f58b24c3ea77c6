// The Modbus instruments' settings: what each member lists, the values each setting takes (every
// check setting reads all stored on/off forms and shows the file's "TRUE"/"FALSE"), and that a
// refused value leaves every setting as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/modbus/advanced_block.h"
#include "devices/modbus/modbus_members.h"
#include "devices/modbus/modbus_entries.h"
#include "support/scratch_program_folder.h"

namespace vantrel::modbus {
namespace {

std::unique_ptr<Instrument> make(const std::string& windowClass) {
  if (windowClass == AdvancedBlock::kWindowClass) return std::make_unique<AdvancedBlock>();
  return makeModbusInstrument(*findModbusMember(windowClass.c_str()));
}

std::vector<std::string> shown(const Instrument& i) {
  std::vector<std::string> out;
  for (const auto& d : i.settings()) out.push_back(d.name + "=" + d.value);
  return out;
}

std::string valueOf(const Instrument& i, const std::string& name) {
  for (const auto& d : i.settings())
    if (d.name == name) return d.value;
  return "(not listed)";
}

// Only the Eurotherm has the 3500-series variant, only the FFi2 the pressure mode, and only the
// controllers with a correction file its four fields.
TEST(ModbusSettings, EachMemberListsOnlyWhatItHas) {
  testing_support::ScratchProgramFolder folder("modbus-settings");
  using V = std::vector<std::string>;
  const V coeffs = {"Coeff A=0", "Coeff B=0", "Coeff C=1", "Coeff D=0"};
  struct Case { const char* windowClass; V expected; };
  const Case cases[] = {
      {"TEurotherm2000Window", {"35xx=FALSE", "Coeff A=0", "Coeff B=0", "Coeff C=1", "Coeff D=0"}},
      {"TRCKFB900Window", coeffs},
      {"TAccuthermFTBWindow", coeffs},
      {"TBrenlowLiquidBathWindow", {}},
      {"TTalvickWindow", {"Mode=Temperature", "Select Highest Address:=1", "Address 1=TRUE"}},
      {"TTalvickFFi3Window", {"Select Highest Address:=1", "Address 1=TRUE"}},
      {"TBrenlowBathWindow", {}},
      {"TBrenlowBathWindowS", {}},
      {"TBrenlowAdvancedWindow", {"Add = FF=FALSE", "IP Address="}},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(*make(c.windowClass)), c.expected) << c.windowClass;
}

TEST(ModbusSettings, TakesOnlyWhatEachSettingAllowsAndARefusalChangesNothing) {
  testing_support::ScratchProgramFolder folder("modbus-settings");
  struct Case {
    const char* windowClass;
    const char* name;
    const char* value;
    const char* shownAfter;  // nullptr: refused
  };
  const Case cases[] = {
      {"TEurotherm2000Window", "35xx", "1", "TRUE"},
      {"TEurotherm2000Window", "35xx", "true", "TRUE"},
      {"TEurotherm2000Window", "35xx", "0", "FALSE"},
      {"TEurotherm2000Window", "35xx", "yes", nullptr},
      {"TEurotherm2000Window", "35xx", "", nullptr},
      {"TEurotherm2000Window", "Mode", "Pressure", nullptr},  // the FFi2's
      {"TEurotherm2000Window", "Address 1", "TRUE", nullptr},
      {"TEurotherm2000Window", "Coeff E", "1", nullptr},
      {"TBrenlowLiquidBathWindow", "35xx", "TRUE", nullptr},
      {"TBrenlowLiquidBathWindow", "Coeff A", "1", nullptr},  // no correction file
      {"TBrenlowBathWindowS", "Coeff D", "1", nullptr},
      {"TTalvickWindow", "Mode", "Pressure", "Pressure"},
      {"TTalvickWindow", "Mode", "pressure", nullptr},
      {"TTalvickWindow", "35xx", "TRUE", nullptr},  // its second pair is the pressure mode
      {"TTalvickWindow", "Select Highest Address:", "20", "20"},
      {"TTalvickWindow", "Select Highest Address:", "21", nullptr},
      {"TTalvickWindow", "Select Highest Address:", "0", nullptr},
      {"TTalvickWindow", "Select Highest Address:", "3.0", nullptr},
      {"TTalvickWindow", "Address 1", "false", "FALSE"},
      {"TTalvickWindow", "Address 1", "no", nullptr},
      {"TTalvickWindow", "Address 2", "TRUE", nullptr},  // beyond the highest address
      {"TTalvickFFi3Window", "Mode", "Pressure", nullptr},
      {"TTalvickFFi3Window", "Address 1", "0", "FALSE"},
      {"TBrenlowAdvancedWindow", "Add = FF", "1", "TRUE"},
      {"TBrenlowAdvancedWindow", "Add = FF", "FALSE", "FALSE"},
      {"TBrenlowAdvancedWindow", "Add = FF", "on", nullptr},
      {"TBrenlowAdvancedWindow", "IP Address", "10.0.0.7", "10.0.0.7"},
      {"TBrenlowAdvancedWindow", "IP Address", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.windowClass) + " " + c.name + "=" + c.value);
    const auto instrument = make(c.windowClass);
    const auto before = shown(*instrument);
    ASSERT_EQ(instrument->setSetting(c.name, c.value), c.shownAfter != nullptr);
    if (c.shownAfter) EXPECT_EQ(valueOf(*instrument, c.name), c.shownAfter);
    else EXPECT_EQ(shown(*instrument), before);
  }
}

// The FFi's address list follows the highest address; a tick beyond it is kept for when the
// highest address is raised again.
TEST(ModbusSettings, FfiAddressesFollowTheHighestAddress) {
  testing_support::ScratchProgramFolder folder("modbus-settings");
  const auto ffi = make("TTalvickFFi3Window");
  ASSERT_TRUE(ffi->setSetting("Select Highest Address:", "3"));
  ASSERT_TRUE(ffi->setSetting("Address 3", "1"));
  EXPECT_EQ(shown(*ffi), (std::vector<std::string>{"Select Highest Address:=3", "Address 1=TRUE",
                                                    "Address 2=FALSE", "Address 3=TRUE"}));
  ASSERT_TRUE(ffi->setSetting("Select Highest Address:", "2"));
  EXPECT_EQ(valueOf(*ffi, "Address 3"), "(not listed)");
  EXPECT_FALSE(ffi->setSetting("Address 3", "FALSE"));
  ASSERT_TRUE(ffi->setSetting("Select Highest Address:", "3"));
  EXPECT_EQ(valueOf(*ffi, "Address 3"), "TRUE");
}

// "Add = FF" given as a command line or older file writes it reaches the block as unit 255.
TEST(ModbusSettings, AddFFInAnyOnFormAddressesUnit255) {
  testing_support::ScratchProgramFolder folder("modbus-settings");
  AdvancedBlock block;
  EXPECT_EQ(block.unit(), 1);
  ASSERT_TRUE(block.setSetting(AdvancedBlock::kUnitFF, "true"));
  EXPECT_EQ(block.unit(), 255);
  ASSERT_TRUE(block.setSetting(AdvancedBlock::kUnitFF, "0"));
  EXPECT_EQ(block.unit(), 1);
}

}  // namespace
}  // namespace vantrel::modbus
