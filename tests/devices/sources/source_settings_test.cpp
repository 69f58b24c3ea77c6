// What the sources' settings pages take: every on/off form stored files and command lines hold,
// shown as "TRUE"/"FALSE"; anything else is refused and the setting keeps its value.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "devices/sources/hart_sources.h"
#include "devices/sources/julabo_bath.h"

namespace vantrel {
namespace {

std::optional<std::string> shown(const Instrument& instrument, const std::string& name) {
  for (const auto& s : instrument.settings())
    if (s.name == name) return s.value;
  return std::nullopt;
}

TEST(SourceSettings, ChecksReadEveryStoredOnOffFormAndNothingElse) {
  struct Case {
    const char* name;
    const char* before;  // set first; nullptr for the default
    const char* value;
    bool taken;
    const char* shownAfter;
  };
  // The 9142P's reference probe rows: probe and its two inputs default to polled.
  const Case hartCases[] = {
      {HartSource::kReferenceProbe, nullptr, "0", true, "FALSE"},
      {HartSource::kReferenceSensor, nullptr, "false", true, "FALSE"},
      {HartSource::kUserInput, "FALSE", "1", true, "TRUE"},
      {HartSource::kUserInput, "0", "true", true, "TRUE"},
      {HartSource::kReferenceProbe, nullptr, "no", false, "TRUE"},
      {HartSource::kReferenceSensor, "FALSE", "", false, "FALSE"},
      {HartSource::kUserInput, nullptr, "False", false, "TRUE"},
  };
  for (const Case& c : hartCases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    HartSource well(hartWellModel(), "Fluke 9142P Well");
    if (c.before) {
      ASSERT_TRUE(well.setSetting(c.name, c.before));
    }
    EXPECT_EQ(well.setSetting(c.name, c.value), c.taken);
    EXPECT_EQ(shown(well, c.name), std::optional<std::string>(c.shownAfter));
  }

  // The circulator's state goes out in the fifth command of each pass.
  const Case julaboCases[] = {
      {JulaboBath::kCirculator, nullptr, "0", true, "FALSE"},
      {JulaboBath::kCirculator, nullptr, "false", true, "FALSE"},
      {JulaboBath::kCirculator, "FALSE", "1", true, "TRUE"},
      {JulaboBath::kCirculator, "0", "true", true, "TRUE"},
      {JulaboBath::kCirculator, nullptr, "off", false, "TRUE"},
      {JulaboBath::kCirculator, "false", "TRUE ", false, "FALSE"},
  };
  for (const Case& c : julaboCases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    JulaboBath bath;
    if (c.before) {
      ASSERT_TRUE(bath.setSetting(c.name, c.before));
    }
    EXPECT_EQ(bath.setSetting(c.name, c.value), c.taken);
    EXPECT_EQ(shown(bath, c.name), std::optional<std::string>(c.shownAfter));
    EXPECT_EQ(bath.command(4), std::string(c.shownAfter) == "TRUE" ? "out_mode_05 1" : "out_mode_05 0");
  }
}

}  // namespace
}  // namespace vantrel
