#pragma once
// How many cases a parameterised sweep was given: the sweeps check that number against the
// instruments in use, so a sweep built from a partial or stale list fails instead of shrinking.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vantrel::testing_support {

// The instantiated cases of `test` in the suite `suite` ("Prefix/Suite").
inline std::size_t instantiatedCases(const std::string& suite, const std::string& test) {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  std::size_t count = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& ts = *unit.GetTestSuite(s);
    if (suite != ts.name()) continue;
    for (int t = 0; t < ts.total_test_count(); ++t)
      if (std::string(ts.GetTestInfo(t)->name()).rfind(test + "/", 0) == 0) ++count;
  }
  return count;
}

}  // namespace vantrel::testing_support
