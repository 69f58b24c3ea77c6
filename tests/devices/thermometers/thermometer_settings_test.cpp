// What the thermometers' settings pages take: a check setting reads every on/off form stored
// files and command lines hold and shows "TRUE"/"FALSE"; anything else, a choice outside its
// list, or a value the page only shows is refused and the page stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/thermometers/jofra_dti.h"
#include "devices/thermometers/php_601.h"
#include "devices/thermometers/prema_3040.h"
#include "devices/thermometers/scan_rig.h"
#include "devices/thermometers/scpi_readouts.h"

namespace vantrel {
namespace {

using testing::ScanRig;

// A PHP 601 cycle with expansion sockets (the F150 member lives with the bridges).
const Php601Model& socketsModel() {
  static const Php601Model m{.title = "Sockets", .identify = false, .firstCommandDelayMs = 500,
                             .measureMaxLength = 11, .fetchMaxLength = 11, .expansions = true,
                             .measureBeforeFetch = true};
  return m;
}

std::unique_ptr<ScanRig> rigOf(const std::string& instrument) {
  if (instrument == "DTI") return std::make_unique<ScanRig>(std::make_unique<JofraDti>());
  if (instrument == "PHP 601") return std::make_unique<ScanRig>(std::make_unique<PHP601>());
  if (instrument == "Sockets") return std::make_unique<ScanRig>(std::make_unique<PHP601>(socketsModel()));
  if (instrument == "Prema") return std::make_unique<ScanRig>(std::make_unique<Prema3040>());
  if (instrument == "STIK") return std::make_unique<ScanRig>(std::make_unique<ScpiReadout>(stikModel()));
  if (instrument == "Super-DAQ") {
    auto rig = std::make_unique<ScanRig>(std::make_unique<ScpiReadout>(superDaqModel()));
    EXPECT_EQ(rig->engine.start(), OpenOk);
    rig->reply("FLUKE,1586A\r\n");
    rig->reply("1586A/DAQ,1,HS-MEMORY,0,MODULES\r\n");
    return rig;
  }
  if (instrument == "Black Stack") {
    auto rig = std::make_unique<ScanRig>(std::make_unique<ScpiReadout>(blackStackModel()));
    EXPECT_EQ(rig->engine.start(), OpenOk);
    rig->reply("HART,1560\r\n");
    rig->reply("2\r\n");
    rig->reply("2562,PRT SCANNER\r\n");
    rig->reply("2566,TC SCANNER\r\n");
    return rig;
  }
  ADD_FAILURE() << "no instrument " << instrument;
  return nullptr;
}

std::optional<std::string> shown(const Instrument& instrument, const std::string& name) {
  for (const auto& s : instrument.settings())
    if (s.name == name) return s.value;
  return std::nullopt;
}

TEST(ThermometerSettings, TakeOnlyWhatTheSettingAllows) {
  struct Case {
    const char* instrument;
    const char* name;
    const char* before;  // set first, to see a value switched off or kept; nullptr for none
    const char* value;
    bool taken;
    const char* shownAfter;  // nullptr: not on the page at all
  };
  const Case cases[] = {
      {"DTI", "Channel B Units", nullptr, "\xB0" "C", true, "\xB0" "C"},
      {"DTI", "Channel B Units", nullptr, "ohms", false, "Ohms"},
      {"DTI", "Channel A Units", nullptr, "TRUE", false, "\xB0" "C"},
      {"Sockets", "A Expansion Fitted", nullptr, "1", true, "TRUE"},
      {"Sockets", "B Expansion Fitted", nullptr, "true", true, "TRUE"},
      {"Sockets", "A Expansion Fitted", "TRUE", "0", true, "FALSE"},
      {"Sockets", "B Expansion Fitted", "1", "yes", false, "TRUE"},
      {"PHP 601", "A Expansion Fitted", nullptr, "1", false, nullptr},
      {"Prema", "CJC on B", nullptr, "1", true, "TRUE"},
      {"Prema", "CJC on B", "true", "false", true, "FALSE"},
      {"Prema", "CJC on B", "TRUE", "True", false, "TRUE"},
      {"Prema", "CJC on B", nullptr, "", false, "FALSE"},
      {"Prema", "Front Probe", nullptr, "XK", true, "Type K Thermocouple"},  // by its instrument code
      {"Prema", "Front Probe", "Pt25", "Pt200", false, "Pt25"},
      {"Prema", "Rear Probe", nullptr, "type k thermocouple", false, "Type K Thermocouple"},
      {"Prema", "Front Type", nullptr, "TC", false, "RTD"},
      {"Prema", "Rear Type", nullptr, "RTD", false, "TC"},
      {"Prema", "Channels", nullptr, "RAR", false, ""},
      {"STIK", "Ohms", nullptr, "1", true, "TRUE"},
      {"STIK", "Ohms", "1", "0", true, "FALSE"},
      {"STIK", "Ohms", "TRUE", "on", false, "TRUE"},
      {"Super-DAQ", "Ohms", nullptr, "TRUE", false, nullptr},
      {"Super-DAQ", "Modules", nullptr, "2", false, "1"},
      {"Super-DAQ", "Slot 2", nullptr, "Scanner module", false, "Empty"},
      {"Black Stack", "M1", nullptr, "2560 (2)", false, "2562 (8)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.instrument) + " " + c.name + "=" + c.value);
    auto rig = rigOf(c.instrument);
    ASSERT_TRUE(rig);
    Instrument& instrument = rig->engine.instrument();
    if (c.before) {
      ASSERT_TRUE(instrument.setSetting(c.name, c.before));
    }
    EXPECT_EQ(instrument.setSetting(c.name, c.value), c.taken);
    const auto after = shown(instrument, c.name);
    if (c.shownAfter) {
      EXPECT_EQ(after, std::optional<std::string>(c.shownAfter));
    } else {
      EXPECT_FALSE(after) << "listed as " << *after;
    }
  }
}

// The interface file keeps the settable ones; what discovery found or the probes imply is shown
// and never saved.
TEST(ThermometerSettings, OnlyTheSettingsAUserChoosesAreSettable) {
  const std::map<std::string, std::vector<std::string>> settable{
      {"DTI", {"Channel A Units", "Channel B Units"}},
      {"PHP 601", {}},
      {"Sockets", {"A Expansion Fitted", "B Expansion Fitted"}},
      {"Prema", {"Front Probe", "Rear Probe", "CJC on B"}},
      {"STIK", {"Ohms"}},
      {"Super-DAQ", {}},
      {"Black Stack", {}},
  };
  for (const auto& [name, expected] : settable) {
    auto rig = rigOf(name);
    ASSERT_TRUE(rig);
    std::vector<std::string> names;
    for (const auto& s : rig->engine.instrument().settings()) {
      if (s.settable) {
        names.push_back(s.name);
      } else {
        EXPECT_FALSE(s.enabled) << name << " " << s.name;
      }
    }
    EXPECT_EQ(names, expected) << name;
  }
}

TEST(ThermometerSettings, PremaNotesStandWithoutACaption) {
  Prema3040 prema;
  std::map<std::string, std::string> labels;
  for (const auto& s : prema.settings()) labels[s.name] = s.label;
  EXPECT_EQ(labels.at("Interface Note"), "");
  EXPECT_EQ(labels.at("Channel Note"), "");
  EXPECT_EQ(labels.at("Front Probe"), "Front Channel Probe");
}

}  // namespace
}  // namespace vantrel
