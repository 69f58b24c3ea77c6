#include <gtest/gtest.h>

#include "base/locale_formats.h"

namespace vantrel {
namespace {

TEST(LocaleFormats, ToolkitPatternsBecomeRecordPatterns) {
  const std::pair<const char*, const char*> cases[] = {
      {"HH:mm:ss t", "hh:nn:ss"},      // time zone dropped
      {"h:mm:ss AP", "hh:nn:ss"},      // no AM/PM in the grids
      {"HH:mm:ss.zzz", "hh:nn:ss.zzz"},
      {"dd/MM/yyyy", "dd/mm/yyyy"},
      {"M/d/yy", "mm/dd/yy"},
      {"dddd, d MMMM yyyy", "dd mm yyyy"},  // weekday name dropped
      {"yyyy-MM-dd", "yyyy-mm-dd"},
      {"d. M. yyyy", "dd. mm. yyyy"},
      {"HH 'h' mm", "hh h nn"},
  };
  for (const auto& [toolkit, expected] : cases) EXPECT_EQ(PatternFromToolkitFormat(toolkit), expected) << toolkit;
}

}  // namespace
}  // namespace vantrel
