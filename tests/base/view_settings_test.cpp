#include "base/view_settings.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A file from another version or edited by hand gives the defaults for what it does not say
// plainly, never a setting switched on by accident.
TEST(ViewSettings, OnlyAPlainZeroOrOneIsTaken) {
  const struct {
    const char* text;
    bool every;
  } cases[] = {
      {"ShowEveryInstrument=1\r\n", true},
      {"ShowEveryInstrument=1", true},
      {"Other=1\nShowEveryInstrument=1\n", true},
      {"ShowEveryInstrument=0\r\n", false},
      {"ShowEveryInstrument=yes\r\n", false},
      {"ShowEveryInstrument= 1\r\n", false},
      {"showeveryinstrument=1\r\n", false},
      {"", false},
      {"\xff\xfe=\n=\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parseViewSettings(c.text).showEveryInstrument, c.every) << c.text;
  for (bool on : {false, true}) {
    ViewSettings settings;
    settings.showEveryInstrument = on;
    EXPECT_EQ(parseViewSettings(viewSettingsText(settings)).showEveryInstrument, on);
  }
}

}  // namespace
}  // namespace vantrel
