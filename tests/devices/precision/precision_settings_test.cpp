// The settings of the precision thermometers as the settings page, the interface loader and
// --setting use them: on/off in every stored form, refused values that change nothing, empty
// choices from a file that keep the value, and settings that belong to other members.
#include <gtest/gtest.h>

#include <optional>

#include "devices/precision/precision_thermometer.h"

namespace vantrel {
namespace {

// Scans settings() for the first descriptor with exactly this name and returns a copy of it. A
// setting that is not listed gives nullopt, which keeps "absent" apart from an empty value.
std::optional<SettingDescriptor> find(const Instrument& t, const std::string& name) {
  for (const SettingDescriptor& d : t.settings())
    if (d.name == name) return d;
  return std::nullopt;
}

// The "(not listed)" text can never be a real setting value, so a failed comparison shows plainly
// that the setting was missing.
std::string valueOf(const Instrument& t, const std::string& name) {
  const auto d = find(t, name);
  return d ? d->value : "(not listed)";
}

// Each of the six accepted spellings is stored and shown as TRUE or FALSE. A dependent setting's
// enabled flag follows the check; an empty dependent name skips that step.
TEST(PrecisionSettings, CheckSettingsTakeEveryStoredOnOffForm) {
  struct Case {
    const PrecisionModel& model;
    std::string name;
    std::string dependent;  // a setting enabled only while the check is on
  };
  const Case cases[] = {{rt37Model(), "Expansion plus Switchboxes", "Expansion"},
                        {rt37Model(), "Only Expansion Card Fitted", ""},
                        {martel3001Model(), "External Cold Junction", "CJC Reference Temperature"}};
  for (const Case& c : cases) {
    PrecisionThermometer t(c.model);
    for (const auto& [value, shown] : std::vector<std::pair<std::string, std::string>>{
             {"1", "TRUE"}, {"0", "FALSE"}, {"true", "TRUE"}, {"false", "FALSE"}, {"TRUE", "TRUE"}, {"FALSE", "FALSE"}}) {
      ASSERT_TRUE(t.setSetting(c.name, value)) << c.name << "=" << value;
      EXPECT_EQ(valueOf(t, c.name), shown) << c.name << "=" << value;
      if (!c.dependent.empty()) {
        EXPECT_EQ(find(t, c.dependent)->enabled, shown == "TRUE") << c.name << "=" << value;
      }
    }
    // The loop ended on FALSE, so the value is set to TRUE first; reading TRUE after each refusal
    // then shows that the refusal changed nothing.
    ASSERT_TRUE(t.setSetting(c.name, "1"));
    // Mixed case, words other than true and false, an empty string, a leading space and other
    // digits are all refused.
    for (const char* refused : {"yes", "True", "on", "", " 1", "2"}) {
      EXPECT_FALSE(t.setSetting(c.name, refused)) << c.name << "=\"" << refused << "\"";
      EXPECT_EQ(valueOf(t, c.name), "TRUE") << c.name << "=\"" << refused << "\"";
    }
  }
}

// For each case the accepted value is set, the refused value must fail and leave it in place, and
// an empty value must return emptyKeeps. Whichever way the empty value goes, the setting still
// holds the accepted value afterwards.
TEST(PrecisionSettings, ARefusedValueChangesNothingAndAnEmptyStoredChoiceKeepsTheValue) {
  struct Case {
    const PrecisionModel& model;
    std::string name, taken, refused;
    bool emptyKeeps;  // a file holding no choice ("") leaves the setting as it was
  };
  // The CJC cases show -50 and 100 accepted and values just beyond them refused. The Expansion,
  // Sensor and CJC settings refuse an empty value, while the choice lists accept it and keep their
  // value.
  const Case cases[] = {
      {rt37Model(), "Expansion", "TC Expansion", "TC", false},
      {rt37Model(), "Channel A Master Switchbox Kind", "Thermocouple", "TC", true},
      {rt37Model(), "Channel B Slave Wires", "3 wire", "2 wire", true},
      {rt37Model(), "Channel A Reference Junction Standard", "User Defined 20", "User Defined 21", true},
      {rt37Model(), "Channel A Slave Switchbox", "Pt100", "Slave", true},
      {rt32Model(), "Channel B Slave Switchbox", "Pt100", "Thermocouple", true},  // the RT-32's slave is a Pt100 box
      {martel3001Model(), "Sensor", "Isolated", "Thermocouple mV", false},
      {martel3001Model(), "Thermocouple Type", "Thermocouple mV", "Q", true},
      {martel3001Model(), "Resistance Input", "OHMS_LOW", "PT100", true},
      {martel3001Model(), "Voltage/Current Input", "DCI", "DC1000V", true},
      {martel3001Model(), "CJC Reference Temperature", "-50", "100.01", false},
      {martel3001Model(), "CJC Reference Temperature", "100", "-50.5", false},
  };
  for (const Case& c : cases) {
    PrecisionThermometer t(c.model);
    ASSERT_TRUE(t.setSetting(c.name, c.taken)) << c.name << "=" << c.taken;
    EXPECT_FALSE(t.setSetting(c.name, c.refused)) << c.name << "=" << c.refused;
    EXPECT_EQ(valueOf(t, c.name), c.taken) << c.name << " after " << c.refused;
    EXPECT_EQ(t.setSetting(c.name, ""), c.emptyKeeps) << c.name;
    EXPECT_EQ(valueOf(t, c.name), c.taken) << c.name << " after an empty value";
  }
}

// A setting that belongs to another model is neither listed nor accepted.
TEST(PrecisionSettings, AMemberNeitherListsNorTakesAnotherMembersSettings) {
  struct Case {
    const PrecisionModel& model;
    std::string name, value;
  };
  const Case cases[] = {
      {rt32Model(), "Channel A Switchbox", "None"},  // only input B carries boxes
      {rt32Model(), "Channel A Master Switchbox Port", "COM4"},
      {rt52Model(), "Only Expansion Card Fitted", "TRUE"},
      {rt52Model(), "Channel B Wires", "3 wire"},
      {rt32Model(), "Sensor", "RTD"},
      {rt37Model(), "External Cold Junction", "TRUE"},
      {rt37Model(), "Resistance Input", "PT385_100"},
      {martel3001Model(), "Expansion", "PRT Expansion"},
      {martel3001Model(), "Channel A Slave Root 2", "On"},
  };
  for (const Case& c : cases) {
    PrecisionThermometer t(c.model);
    // An optional tests false when it holds no descriptor, so this expects the name to be missing
    // from settings().
    EXPECT_FALSE(find(t, c.name)) << c.model.catalogueName << ": " << c.name;
    EXPECT_FALSE(t.setSetting(c.name, c.value)) << c.model.catalogueName << ": " << c.name;
  }
}

}  // namespace
}  // namespace vantrel
