// Statements of conformity: the class tolerances of IEC 60751 and IEC 60584 worked by hand from the
// published table, points outside every range, the table's parser on good, bad and random text,
// the class words of the command line, and the simple and guarded decision rules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "calibration/conformity.h"
#include "calibration_fixtures.h"
#include "thermometry/reference_data.h"

namespace vantrel {
namespace {

using calibration_test::dataLines;
using calibration_test::referenceDataText;

const ToleranceTable& table() {
  const ToleranceTableParse& parsed = BuiltInToleranceTable();
  EXPECT_TRUE(parsed.table) << parsed.error;
  static const ToleranceTable empty;
  return parsed.table ? *parsed.table : empty;
}

ToleranceClassName platinum(const std::string& name, PlatinumElement element = PlatinumElement::WireWound) {
  return {SensorFamily::Platinum, name, element, 0};
}
ToleranceClassName thermocouple(char type, const std::string& name) {
  return {SensorFamily::Thermocouple, name, PlatinumElement::WireWound, type};
}

const ToleranceClass& builtIn(const ToleranceClassName& name) {
  const ToleranceClassLookup lookup = FindToleranceClass(table(), name);
  EXPECT_NE(lookup.found, nullptr) << lookup.error;
  static const ToleranceClass none;
  return lookup.found ? *lookup.found : none;
}

struct LimitCase {
  ToleranceClassName cls;
  double t;
  double limit;  // worked by hand from the table's line
  const char* arithmetic;
};

// The ASSERT stops the test when the fixture copy is empty, so an empty embedded text cannot match
// an empty copy and pass.
TEST(ToleranceClasses, BuiltInTableIsThePublishedFileByteForByte) {
  const std::string copy = referenceDataText("tolerance_classes.txt");
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(std::string(ReferenceDataText("tolerance_classes.txt")), copy);
}

// Each platinum class has one formula of the form a + b*|t|. The cases cover every class and both
// elements, including points at the ends of a range such as AA film at 150 °C and A film at -30
// °C.
TEST(ToleranceClasses, EveryPlatinumFormulaGivesItsHandWorkedLimit) {
  using enum PlatinumElement;
  const LimitCase cases[] = {
      {platinum("AA"), 100, 0.27, "0.1 + 0.0017*100 = 0.1 + 0.17"},
      {platinum("AA"), -50, 0.185, "0.1 + 0.0017*50 = 0.1 + 0.085 (wire-wound low end)"},
      {platinum("AA", Film), 150, 0.355, "0.1 + 0.0017*150 = 0.1 + 0.255 (film high end)"},
      {platinum("A"), 100, 0.35, "0.15 + 0.002*100 = 0.15 + 0.2"},
      {platinum("A"), -100, 0.35, "0.15 + 0.002*|-100| = 0.15 + 0.2"},
      {platinum("A"), 0, 0.15, "0.15 + 0.002*0"},
      {platinum("A", Film), 300, 0.75, "0.15 + 0.002*300 = 0.15 + 0.6"},
      {platinum("A", Film), -30, 0.21, "0.15 + 0.002*30 = 0.15 + 0.06"},
      {platinum("B"), -196, 1.28, "0.3 + 0.005*196 = 0.3 + 0.98"},
      {platinum("B"), 600, 3.3, "0.3 + 0.005*600 = 0.3 + 3.0"},
      {platinum("B", Film), 500, 2.8, "0.3 + 0.005*500 = 0.3 + 2.5"},
      {platinum("C"), 600, 6.6, "0.6 + 0.01*600 = 0.6 + 6.0"},
      {platinum("C"), 250, 3.1, "0.6 + 0.01*250 = 0.6 + 2.5"},
      {platinum("C", Film), -50, 1.1, "0.6 + 0.01*50 = 0.6 + 0.5"},
  };
  // The ASSERT ends the test when a point has no limit, so *at.limit is never read when it is
  // empty. The 1e-12 margin allows only for rounding of the decimal coefficients, because
  // 0.0017*100 is not exactly 0.17 in binary.
  for (const LimitCase& c : cases) {
    const LimitAt at = AcceptanceLimit(builtIn(c.cls), c.t);
    ASSERT_TRUE(at.limit) << ToleranceClassTitle(c.cls) << " at " << c.t << ": " << at.reason;
    EXPECT_NEAR(*at.limit, c.limit, 1e-12) << ToleranceClassTitle(c.cls) << " at " << c.t << ": " << c.arithmetic;
  }
}

// Thermocouple tolerances take three forms: a fixed value, a fraction of |t|, and a + b*(t -
// origin). For example, R class 1 at 1600 °C gives 1.0 + 0.003*(1600 - 1100) = 2.5. A class
// spanning two lines has two ranges, and the temperature selects one of them.
TEST(ToleranceClasses, EveryThermocoupleFormulaGivesItsHandWorkedLimit) {
  const LimitCase cases[] = {
      {thermocouple('T', "1"), 0, 0.5, "fixed 0.5 (-40 .. 125)"},
      {thermocouple('T', "1"), 300, 1.2, "0.004*300"},
      {thermocouple('T', "2"), 100, 1.0, "fixed 1.0 (-40 .. 133)"},
      {thermocouple('T', "2"), 200, 1.5, "0.0075*200"},
      {thermocouple('T', "3"), 0, 1.0, "fixed 1.0 (-67 .. 40)"},
      {thermocouple('T', "3"), -100, 1.5, "0.015*|-100|"},
      {thermocouple('E', "1"), 0, 1.5, "fixed 1.5"},
      {thermocouple('E', "1"), 600, 2.4, "0.004*600"},
      {thermocouple('E', "2"), 900, 6.75, "0.0075*900"},
      {thermocouple('E', "3"), -200, 3.0, "0.015*200"},
      {thermocouple('J', "1"), 750, 3.0, "0.004*750"},
      {thermocouple('J', "2"), 500, 3.75, "0.0075*500"},
      {thermocouple('J', "2"), -40, 2.5, "fixed 2.5"},
      {thermocouple('K', "1"), 100, 1.5, "fixed 1.5"},
      {thermocouple('K', "1"), 1000, 4.0, "0.004*1000"},
      {thermocouple('K', "2"), 500, 3.75, "0.0075*500"},
      {thermocouple('K', "2"), 1200, 9.0, "0.0075*1200"},
      {thermocouple('K', "3"), -100, 2.5, "fixed 2.5 (-167 .. 40)"},
      {thermocouple('K', "3"), -200, 3.0, "0.015*200"},
      {thermocouple('N', "1"), 1000, 4.0, "0.004*1000"},
      {thermocouple('N', "2"), 0, 2.5, "fixed 2.5"},
      {thermocouple('N', "3"), -180, 2.7, "0.015*180"},
      {thermocouple('R', "1"), 500, 1.0, "fixed 1.0 (0 .. 1100)"},
      {thermocouple('R', "1"), 1200, 1.3, "1.0 + 0.003*(1200 - 1100) = 1.0 + 0.3"},
      {thermocouple('R', "1"), 1600, 2.5, "1.0 + 0.003*(1600 - 1100) = 1.0 + 1.5"},
      {thermocouple('R', "2"), 300, 1.5, "fixed 1.5 (0 .. 600)"},
      {thermocouple('R', "2"), 1000, 2.5, "0.0025*1000"},
      {thermocouple('S', "1"), 1400, 1.9, "1.0 + 0.003*(1400 - 1100) = 1.0 + 0.9"},
      {thermocouple('S', "2"), 1600, 4.0, "0.0025*1600"},
      {thermocouple('B', "2"), 1000, 2.5, "0.0025*1000"},
      {thermocouple('B', "3"), 700, 4.0, "fixed 4.0 (600 .. 800)"},
      {thermocouple('B', "3"), 1700, 8.5, "0.005*1700"},
  };
  for (const LimitCase& c : cases) {
    const LimitAt at = AcceptanceLimit(builtIn(c.cls), c.t);
    ASSERT_TRUE(at.limit) << ToleranceClassTitle(c.cls) << " at " << c.t << ": " << at.reason;
    EXPECT_NEAR(*at.limit, c.limit, 1e-12) << ToleranceClassTitle(c.cls) << " at " << c.t << ": " << c.arithmetic;
  }
}

// At an integer boundary shared by two ranges, the fixed side and the sloped side give exactly the
// same value. For example, K class 1 at 375 °C gives 1.5 from both 1.5 and 0.004*375.
TEST(ToleranceClasses, AtAnExactSharedBoundaryBothRangesGiveTheSameLimit) {
  // The fixed value of the lower range equals the fraction of |t| (or the origin form) of the upper.
  const LimitCase cases[] = {
      {thermocouple('K', "1"), 375, 1.5, "1.5 = 0.004*375"},
      {thermocouple('T', "1"), 125, 0.5, "0.5 = 0.004*125"},
      {thermocouple('R', "1"), 1100, 1.0, "1.0 = 1.0 + 0.003*(1100 - 1100)"},
      {thermocouple('R', "2"), 600, 1.5, "1.5 = 0.0025*600"},
      {thermocouple('B', "3"), 800, 4.0, "4.0 = 0.005*800"},
  };
  for (const LimitCase& c : cases) {
    const ToleranceClass& cls = builtIn(c.cls);
    const LimitAt at = AcceptanceLimit(cls, c.t);
    ASSERT_TRUE(at.limit) << at.reason;
    EXPECT_NEAR(*at.limit, c.limit, 1e-12) << ToleranceClassTitle(c.cls) << ": " << c.arithmetic;
    // Whichever range is taken: each range ending at the boundary gives the same value there.
    int ranges = 0;
    // Exact == is used because the table's bounds are whole degrees, which doubles hold exactly.
    for (const ToleranceRange& r : cls.ranges) {
      if (r.low == c.t || r.high == c.t) {
        EXPECT_NEAR(ToleranceAt(r.tolerance, c.t), c.limit, 1e-12) << r.tolerance.text;
        ++ranges;
      }
    }
    // Exactly two ranges must touch the boundary, one ending there and one starting there.
    // Otherwise the check above would test only one of the two forms.
    EXPECT_EQ(ranges, 2) << ToleranceClassTitle(c.cls);
    // And just either side the limit stays within 0.005*0.01 = 0.00005 of it: no step at the boundary.
    for (double dt : {-0.01, 0.01}) {
      const LimitAt near = AcceptanceLimit(cls, c.t + dt);
      ASSERT_TRUE(near.limit) << near.reason;
      EXPECT_NEAR(*near.limit, c.limit, 0.0001) << ToleranceClassTitle(c.cls) << " at " << c.t + dt;
    }
  }
}

// Where the rounded boundary makes the two forms disagree, the stricter value holds. For example,
// T class 3 at -67 °C gives fixed 1.0 against 0.015*67 = 1.005, so 1.0 holds. T class 2 at 133 °C
// goes the other way: 0.9975 from the sloped range beats 1.0.
TEST(ToleranceClasses, AtARoundedSharedBoundaryTheStricterValueHolds) {
  // The table rounds these boundaries to the degree, so the two ranges differ slightly there;
  // the smaller value is taken.
  const LimitCase cases[] = {
      {thermocouple('T', "2"), 133, 0.9975, "min(1.0, 0.0075*133 = 0.9975)"},
      {thermocouple('E', "2"), 333, 2.4975, "min(2.5, 0.0075*333 = 2.4975)"},
      {thermocouple('T', "3"), -67, 1.0, "min(1.0, 0.015*67 = 1.005)"},
      {thermocouple('K', "3"), -167, 2.5, "min(2.5, 0.015*167 = 2.505)"},
  };
  for (const LimitCase& c : cases) {
    const LimitAt at = AcceptanceLimit(builtIn(c.cls), c.t);
    ASSERT_TRUE(at.limit) << at.reason;
    EXPECT_NEAR(*at.limit, c.limit, 1e-12) << ToleranceClassTitle(c.cls) << ": " << c.arithmetic;
  }
}

// A point outside every range of its class gets no limit. The reason must then name the class
// title and list every range the class has, in order, so the user can see where the point fell.
TEST(ToleranceClasses, APointOutsideEveryRangeHasNoLimitAndTheReasonNamesTheRanges) {
  struct Case {
    ToleranceClassName cls;
    double t;
    std::string ranges;  // as the reason must name them
  };
  const Case cases[] = {
      {platinum("AA", PlatinumElement::Film), 200, "0 °C to 150 °C"},  // wire-wound would hold to 250
      {platinum("A"), 451, "-100 °C to 450 °C"},
      {platinum("A", PlatinumElement::Film), -31, "-30 °C to 300 °C"},
      {platinum("B"), -197, "-196 °C to 600 °C"},
      {thermocouple('K', "1"), -41, "-40 °C to 375 °C, 375 °C to 1000 °C"},
      {thermocouple('K', "1"), 1000.5, "-40 °C to 375 °C, 375 °C to 1000 °C"},
      {thermocouple('B', "3"), 500, "600 °C to 800 °C, 800 °C to 1700 °C"},
      {thermocouple('R', "2"), -1, "0 °C to 600 °C, 600 °C to 1600 °C"},
      {thermocouple('T', "3"), 41, "-200 °C to -67 °C, -67 °C to 40 °C"},
  };
  for (const Case& c : cases) {
    const LimitAt at = AcceptanceLimit(builtIn(c.cls), c.t);
    EXPECT_FALSE(at.limit) << ToleranceClassTitle(c.cls) << " at " << c.t;
    EXPECT_NE(at.reason.find(c.ranges), std::string::npos) << at.reason;
    EXPECT_NE(at.reason.find(ToleranceClassTitle(c.cls)), std::string::npos) << at.reason;
  }
  // The reason also states the temperature that was asked for, here -41 °C.
  EXPECT_NE(AcceptanceLimit(builtIn(thermocouple('K', "1")), -41).reason.find("-41 °C"), std::string::npos);
  // NaN compares false with every bound and infinity lies above every range, so neither may be
  // given a limit.
  EXPECT_FALSE(AcceptanceLimit(builtIn(platinum("A")), NAN).limit);
  EXPECT_FALSE(AcceptanceLimit(builtIn(platinum("A")), INFINITY).limit);
}

// This test checks the parsed table against counts taken straight from the words of each data
// line. Each PRT line gives two one-range classes (wire-wound and film), and each TC line must
// match exactly one range of its (type, class).
TEST(ToleranceClasses, TableHoldsEveryLineOfTheFile) {
  // Counted from the file's own words, not by the parser.
  int prtLines = 0, tcLines = 0;
  std::set<std::pair<std::string, std::string>> tcClasses;  // (type, class)
  const auto lines = dataLines(referenceDataText("tolerance_classes.txt"));
  for (const auto& w : lines) {
    if (w[0] == "PRT") {
      ++prtLines;
      // ... low .. high low .. high: both element's ranges are in their classes.
      const std::size_t n = w.size();
      const std::pair<double, double> wire{std::stod(w[n - 6]), std::stod(w[n - 4])};
      const std::pair<double, double> film{std::stod(w[n - 3]), std::stod(w[n - 1])};
      // The initializer list of pairs lets the same range checks run for both elements of the
      // line.
      for (auto [element, range] : {std::pair{PlatinumElement::WireWound, wire}, std::pair{PlatinumElement::Film, film}}) {
        const ToleranceClass& cls = builtIn(platinum(w[1], element));
        ASSERT_EQ(cls.ranges.size(), 1u) << w[1];
        EXPECT_EQ(cls.ranges[0].low, range.first) << w[1];
        EXPECT_EQ(cls.ranges[0].high, range.second) << w[1];
      }
    } else if (w[0] == "TC") {
      ++tcLines;
      tcClasses.insert({w[1], w[2]});
      const ToleranceClass& cls = builtIn(thermocouple(w[1][0], w[2]));
      // A TC line reads "TC type class low .. high tolerance", so w[4] is the "..". The
      // tolerance's words that follow are not needed here.
      const double low = std::stod(w[3]), high = std::stod(w[5]);
      int found = 0;
      // The bool adds 0 or 1. A count of 1 means the line's range appears once in its class,
      // neither lost nor duplicated.
      for (const ToleranceRange& r : cls.ranges) found += r.low == low && r.high == high;
      EXPECT_EQ(found, 1) << w[1] << " " << w[2] << " " << w[3] << " .. " << w[5];
    }
  }
  EXPECT_EQ(prtLines, 4);  // AA, A, B, C as printed in the file
  EXPECT_EQ(tcLines, 39);  // T 6, E 6, J 4, K 6, N 6, R 4, S 4, B 3
  EXPECT_EQ(table().platinumLines, prtLines);
  EXPECT_EQ(table().thermocoupleLines, tcLines);
  // Each platinum line gives a wire-wound and a film class; each (type, class) one class.
  EXPECT_EQ(table().classes.size(), static_cast<std::size_t>(2 * prtLines) + tcClasses.size());
}

// An unknown class is refused, and the error lists the classes the type does have: B has 2 and 3,
// R has 1 and 2. An unknown type letter is reported as a missing type instead.
TEST(ToleranceClasses, ClassesTheTableDoesNotHaveAreRefusedNamingWhatItHas) {
  const ToleranceClassLookup b1 = FindToleranceClass(table(), thermocouple('B', "1"));
  EXPECT_EQ(b1.found, nullptr);
  EXPECT_NE(b1.error.find("type B has class 2, 3"), std::string::npos) << b1.error;
  const ToleranceClassLookup r3 = FindToleranceClass(table(), thermocouple('R', "3"));
  EXPECT_EQ(r3.found, nullptr);
  EXPECT_NE(r3.error.find("type R has class 1, 2"), std::string::npos) << r3.error;
  const ToleranceClassLookup x = FindToleranceClass(table(), thermocouple('X', "1"));
  EXPECT_EQ(x.found, nullptr);
  EXPECT_NE(x.error.find("no type X"), std::string::npos) << x.error;
}

// A platinum class word is case-insensitive and may carry a case-insensitive "-film" suffix;
// without the suffix it means wire-wound. A thermocouple class needs a one-letter type, which may
// also be lower case.
TEST(ToleranceClasses, ClassWordsOfTheCommandLine) {
  using enum PlatinumElement;
  struct Case {
    const char* word;
    const char* type;
    ToleranceClassName expected;
  };
  const Case good[] = {
      {"A", "", platinum("A", WireWound)},       {"a", "", platinum("A", WireWound)},
      {"AA", "", platinum("AA", WireWound)},     {"A-film", "", platinum("A", Film)},
      {"aa-FILM", "", platinum("AA", Film)},     {"C-film", "", platinum("C", Film)},
      {"2", "K", thermocouple('K', "2")},        {"1", "r", thermocouple('R', "1")},
      {"3", "T", thermocouple('T', "3")},
  };
  for (const Case& c : good) {
    const ToleranceClassChoice choice = ParseToleranceClass(c.word, c.type);
    ASSERT_TRUE(choice.name) << c.word << " " << c.type << ": " << choice.error;
    EXPECT_EQ(*choice.name, c.expected) << c.word << " " << c.type;
  }
  struct Bad {
    const char* word;
    const char* type;
    const char* says;
  };
  // An empty type with a number asks for the thermocouple type. A platinum word given with a type
  // is refused. A type that is not one letter is refused. Every other bad word, including "4" with
  // type K and "2-film" with K, gets the list of platinum classes.
  const Bad bad[] = {
      {"2", "", "needs the thermocouple type"},  {"A", "K", "platinum class"},
      {"2", "KK", "one letter"},                 {"2", "7", "one letter"},
      {"4", "K", "one of AA, A, B, C"},          {"D", "", "one of AA, A, B, C"},
      {"", "", "one of AA, A, B, C"},            {"-film", "", "one of AA, A, B, C"},
      {"A-film-film", "", "one of AA, A, B, C"}, {"2-film", "K", "one of AA, A, B, C"},
      {"A film", "", "one of AA, A, B, C"},
  };
  for (const Bad& c : bad) {
    const ToleranceClassChoice choice = ParseToleranceClass(c.word, c.type);
    EXPECT_FALSE(choice.name) << c.word << " " << c.type;
    EXPECT_NE(choice.error.find(c.says), std::string::npos) << c.word << ": " << choice.error;
  }
  EXPECT_EQ(ToleranceClassTitle(thermocouple('K', "2")), "IEC 60584 type K class 2");
  EXPECT_EQ(ToleranceClassTitle(platinum("A", Film)), "IEC 60751 class A (film)");
  EXPECT_EQ(ToleranceClassTitle(platinum("B")), "IEC 60751 class B (wire-wound)");
}

// A fixed limit applies the same value at every temperature, with no range. A LimitSource may be
// built from either a fixed limit or a class and keeps each one's own behaviour and title.
TEST(ToleranceClasses, FixedLimitHoldsAtEveryTemperature) {
  const FixedLimitParse parsed = ParseFixedLimit("0.5");
  ASSERT_TRUE(parsed.limit) << parsed.error;
  EXPECT_EQ(parsed.limit->limit, 0.5);
  const LimitSource source = *parsed.limit;
  for (double t : {-200.0, 0.0, 2500.0}) {
    const LimitAt at = AcceptanceLimit(source, t);
    ASSERT_TRUE(at.limit);
    EXPECT_EQ(*at.limit, 0.5);
  }
  EXPECT_EQ(LimitSourceTitle(source), "fixed limit ±0.5 °C");
  // A class as the source: the same limits as the class itself (PRT A at 100 °C: 0.35).
  const LimitSource byClass = builtIn(platinum("A"));
  // PRT A wire-wound has no limit at 500 °C because its range ends at 450 °C.
  EXPECT_NEAR(*AcceptanceLimit(byClass, 100).limit, 0.35, 1e-12);
  EXPECT_FALSE(AcceptanceLimit(byClass, 500).limit);
  EXPECT_EQ(LimitSourceTitle(byClass), "IEC 60751 class A (wire-wound)");

  // Only a plain positive decimal is accepted. Zero, negatives, surrounding spaces, trailing text,
  // inf, nan, an overflowing 1e999 and a leading plus are all refused, and every refusal mentions
  // "above 0".
  for (const char* text : {"0", "-0.5", "", "abc", "0.5 ", " 0.5", "0.5x", "inf", "nan", "1e999", "+0.5"}) {
    const FixedLimitParse bad = ParseFixedLimit(text);
    EXPECT_FALSE(bad.limit) << text;
    EXPECT_NE(bad.error.find("above 0"), std::string::npos) << bad.error;
  }
}

// The parser accepts tabs, runs of spaces, CRLF endings and spaces inside "* | t |", and it skips
// comment lines. The text holds each tolerance form once: fixed, a + b*|t|, b*|t|, a + b*(t -
// origin), and a PRT line.
TEST(ToleranceClasses, ParserReadsEachFormOfTolerance) {
  const std::string text =
      "# a table with each form, blanks, tabs and CRLF\r\n"
      "TC  K  1   0 .. 100   0.5\r\n"
      "TC\tK\t2\t-100 .. 100\t0.25 + 0.01*|t|\r\n"
      "TC K 3 10 .. 100 0.02 * | t |\n"
      "TC R 1 1100 .. 1600 1.0 + 0.003*(t - 1100)\n"
      "PRT A 0.15 + 0.002*|t| -100 .. 450 -30 .. 300";
  const ToleranceTableParse parsed = ParseToleranceTable(text);
  ASSERT_TRUE(parsed.table) << parsed.error;
  const ToleranceTable& t = *parsed.table;
  // The lambda returns NaN when the class is missing or the point has no limit. EXPECT_NEAR then
  // fails on NaN instead of reading an empty optional.
  auto limit = [&](const ToleranceClassName& name, double at) {
    const ToleranceClassLookup lookup = FindToleranceClass(t, name);
    EXPECT_NE(lookup.found, nullptr) << lookup.error;
    const LimitAt l = lookup.found ? AcceptanceLimit(*lookup.found, at) : LimitAt{};
    return l.limit.value_or(NAN);
  };
  EXPECT_NEAR(limit(thermocouple('K', "1"), 50), 0.5, 1e-12);             // F
  EXPECT_NEAR(limit(thermocouple('K', "2"), -50), 0.75, 1e-12);           // 0.25 + 0.01*50
  EXPECT_NEAR(limit(thermocouple('K', "3"), 50), 1.0, 1e-12);             // 0.02*50
  EXPECT_NEAR(limit(thermocouple('R', "1"), 1300), 1.6, 1e-12);           // 1.0 + 0.003*200
  EXPECT_NEAR(limit(platinum("A", PlatinumElement::Film), -30), 0.21, 1e-12);  // 0.15 + 0.002*30
  EXPECT_EQ(t.platinumLines, 1);
  // The comment line is not counted, so there are 1 PRT line and 4 TC lines.
  EXPECT_EQ(t.thermocoupleLines, 4);
}

TEST(ToleranceClasses, ParserRefusesWhatIsNotTheTableNamingTheLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // The last groups of cases show three cross-line checks. Ranges of one class may not overlap, so
  // a repeated line is refused. Ranges meeting at a boundary must agree within 1 %. And a
  // tolerance may not reach 0 anywhere in its range: a zero inside the range is refused, as
  // 0.02*|t| at 0 °C within -10 .. 100 shows, not only a zero at the ends.
  const Case cases[] = {
      {"# only\nPRT A 0.15 + 0.002*t -100 .. 450 -30 .. 300", "line 2: the tolerance \"0.15 + 0.002*t\" is none of"},
      {"PRT A 0.15 - 0.002*|t| -100 .. 450 -30 .. 300", "line 1: the tolerance"},
      {"PRT A 1.5e-1 + 0.002*|t| -100 .. 450 -30 .. 300", "line 1: the tolerance"},
      {"PRT A 0.15 + 0.002*|t| + 1 -100 .. 450 -30 .. 300", "line 1: the tolerance"},
      {"PRT A .15 + 0.002*|t| -100 .. 450 -30 .. 300", "line 1: the tolerance"},
      {"PRT A 0.15 + 0.002*|t| -100 .. 450 -30 .. 300 7", "line 1: the tolerance"},
      {"PRT A 0.15 + 0.002*|t| -100 .. 450 -30 - 300", "line 1: film: a range must read"},
      {"PRT A 0.15 + 0.002*|t| -100 .. -450 -30 .. 300", "line 1: wire-wound: the range"},
      {"PRT D 0.15 + 0.002*|t| -100 .. 450 -30 .. 300", "line 1: platinum class \"D\""},
      {"PRT A -100 .. 450 -30 .. 300", "line 1: a PRT line"},
      {"TC K 4 -40 .. 375 1.5", "line 1: thermocouple class \"4\""},
      {"TC k 1 -40 .. 375 1.5", "line 1: thermocouple type \"k\""},
      {"TC K 1 375 .. 100 0.004*|t|", "line 1: the range \"375 .. 100\" does not rise"},
      {"TC K 1 -40 - 375 1.5 1", "line 1: a range must read"},
      {"TC K 1 -40 .. 3.75.0 1.5", "line 1: a range must read"},
      {"TC K 1 -40 .. 375", "line 1: a TC line"},
      {"TC K 1 -40 .. 375 1.", "line 1: the tolerance \"1.\""},
      {"TC K 1 -40 .. 375 1.0 + 0.003*(t + 1100)", "line 1: the tolerance"},
      {"TC K 1 -40 .. 375 1.0 + 0.003*(t - 1100", "line 1: the tolerance"},
      {"XYZ 1 2 3", "line 1: a line starts with PRT, TC or #"},
      {"", "no PRT or TC line"},
      {"# nothing but comments\n\n", "no PRT or TC line"},
      // Overlapping ranges (also what a repeated line is).
      {"TC K 1 -40 .. 400 1.5\nTC K 1 375 .. 1000 0.004*|t|", "line 2: IEC 60584 type K class 1"},
      {"PRT A 0.15 + 0.002*|t| -100 .. 450 -30 .. 300\nPRT A 0.15 + 0.002*|t| -100 .. 450 -30 .. 300", "line 2"},
      // A mistyped coefficient: at 375 °C the ranges give 1.5 and 0.04*375 = 15.
      {"TC K 1 -40 .. 375 1.5\nTC K 1 375 .. 1000 0.04*|t|", "differ by more than 1 %"},
      // Not above 0: a fixed 0, |t| at 0 °C, and the origin form below its origin (1 - 0.003*1100 < 0).
      {"TC K 1 -40 .. 375 0", "is not above 0"},
      {"TC K 3 -10 .. 100 0.02*|t|", "is not above 0"},
      {"TC R 1 0 .. 1600 1.0 + 0.003*(t - 1100)", "is not above 0"},
  };
  for (const Case& c : cases) {
    const ToleranceTableParse parsed = ParseToleranceTable(c.text);
    EXPECT_FALSE(parsed.table) << c.text;
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.text << "\n -> " << parsed.error;
  }
}

// The fixed seed makes every run feed the same bytes, so a failure repeats. Three passes are run:
// random bytes of length 0 to 299, the real file with 1 to 8 bytes changed and sometimes cut
// short, and every seventh prefix of the real file.
TEST(ToleranceClasses, ParserSurvivesAnyBytes) {
  std::mt19937 random(3535);
  const std::string real = referenceDataText("tolerance_classes.txt");
  ASSERT_FALSE(real.empty());
  // Every table that comes out holds only rising ranges with positive tolerances.
  auto sound = [](const ToleranceTableParse& p) {
    // A refused parse must still explain itself with a non-empty error. The checks below use !(a <
    // b) and !(x > 0) so that NaN bounds or tolerances also count as unsound.
    if (!p.table) return !p.error.empty();
    for (const ToleranceClass& c : p.table->classes) {
      if (c.ranges.empty()) return false;
      for (const ToleranceRange& r : c.ranges)
        if (!(r.low < r.high) || !(ToleranceAt(r.tolerance, r.low) > 0) || !(ToleranceAt(r.tolerance, r.high) > 0))
          return false;
    }
    return true;
  };
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 300, '\0');
    for (char& ch : bytes) ch = static_cast<char>(random());
    EXPECT_TRUE(sound(ParseToleranceTable(bytes)));
  }
  // The real file with bytes changed, cut short or taken from the table's own alphabet.
  const std::string alphabet = "PRTC AB12.-+*|t()\n#0";
  for (int i = 0; i < 2000; ++i) {
    std::string text = real;
    for (int k = 0, n = 1 + static_cast<int>(random() % 8); k < n; ++k) {
      char& ch = text[random() % text.size()];
      // Half of the changed bytes are random and half come from the table's own alphabet. Bytes
      // from the alphabet are more likely to form text that reaches the deeper checks than to be
      // refused at the first word.
      ch = random() % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
    }
    // One run in three is truncated. text.size() is never 0 here, because the real file was
    // asserted non-empty and the changes above never shorten it.
    if (random() % 3 == 0) text.resize(random() % text.size());
    EXPECT_TRUE(sound(ParseToleranceTable(text)));
  }
  for (std::size_t n = 0; n <= real.size(); n += 7) EXPECT_TRUE(sound(ParseToleranceTable(real.substr(0, n))));
}

// The simple rule passes when |error| <= limit. The guarded rule passes when |error| <= limit - U,
// fails when |error| > limit + U, and is conditional in between. Worked example: error 0.30, U
// 0.10 and limit 0.35 pass the simple rule, but 0.30 > 0.25 and <= 0.45, so the guarded rule gives
// conditional.
TEST(Conformity, DecisionRulesOnATableOfErrorsUncertaintiesAndLimits) {
  struct Case {
    double error, u, limit;
    Conformity simple, guarded;
    const char* why;
  };
  using enum Conformity;
  // An error, U or limit that is NaN, infinite, negative or zero cannot support a pass. The
  // exception is the simple rule, which ignores U altogether and still passes an error of 0.1 when
  // U is NaN or negative.
  const Case cases[] = {
      {0.10, 0.05, 0.35, Pass, Pass, "0.10 <= 0.35 - 0.05 = 0.30"},
      {0.30, 0.10, 0.35, Pass, Conditional, "inside the limit, but 0.30 > 0.35 - 0.10 = 0.25 and <= 0.45"},
      {-0.30, 0.10, 0.35, Pass, Conditional, "the sign of the error does not matter"},
      {0.40, 0.10, 0.35, Fail, Conditional, "0.40 > 0.35, but 0.40 <= 0.35 + 0.10 = 0.45"},
      {0.50, 0.10, 0.35, Fail, Fail, "0.50 > 0.35 + 0.10 = 0.45"},
      {-0.50, 0.10, 0.35, Fail, Fail, "outside limit + U below"},
      {0.35, 0.05, 0.35, Pass, Conditional, "exactly at the limit: 0.35 <= 0.35; 0.35 > 0.30"},
      {0.30, 0.05, 0.35, Pass, Pass, "exactly at limit - U = 0.30"},
      {0.40, 0.05, 0.35, Fail, Conditional, "exactly at limit + U = 0.40 is not above it"},
      {0.4001, 0.05, 0.35, Fail, Fail, "just above limit + U = 0.40"},
      {0.3501, 0.0, 0.35, Fail, Fail, "U = 0: both rules are the limit"},
      {0.35, 0.0, 0.35, Pass, Pass, "U = 0, exactly at the limit"},
      {0.0, 0.5, 0.35, Pass, Conditional, "U above the limit: 0 > 0.35 - 0.5, 0 <= 0.85: never a guarded pass"},
      {3.7, 0.2, 3.75, Pass, Conditional, "type K class 2 at 500 °C (0.0075*500 = 3.75): 3.7 > 3.55"},
      {1.3, 0.1, 1.3, Pass, Conditional, "type R class 1 at 1200 °C (1.0 + 0.003*100 = 1.3), error at the limit"},
      {NAN, 0.1, 0.35, Fail, Fail, "no error, no conformity"},
      {INFINITY, 0.1, 0.35, Fail, Fail, "no error, no conformity"},
      {0.1, 0.1, 0.0, Fail, Fail, "no limit above 0"},
      {0.1, 0.1, NAN, Fail, Fail, "no limit"},
      {0.1, NAN, 0.35, Pass, Fail, "the simple rule does not use U; the guarded one needs it"},
      {0.1, -0.05, 0.35, Pass, Fail, "a negative U is no uncertainty"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decide(c.error, c.u, c.limit, DecisionRule::Simple), c.simple) << "simple: " << c.why;
    EXPECT_EQ(Decide(c.error, c.u, c.limit, DecisionRule::Guarded), c.guarded) << "guarded: " << c.why;
  }
}

// These checks feed a limit computed from the table straight into Decide. An error of -0.37 gives
// |error| = 0.37 = limit + U, which is not above it, so the result is conditional. An error of
// 0.38 is above 0.37, so it fails.
TEST(Conformity, LimitsOfTheTableMeetTheDecision) {
  // PRT A at 100 °C: 0.15 + 0.002*100 = 0.35; an error of exactly 0.35 passes the simple rule.
  const LimitAt a = AcceptanceLimit(builtIn(platinum("A")), 100);
  ASSERT_TRUE(a.limit);
  EXPECT_EQ(Decide(0.35, 0.02, *a.limit, DecisionRule::Simple), Conformity::Pass);
  EXPECT_EQ(Decide(0.33, 0.02, *a.limit, DecisionRule::Guarded), Conformity::Pass);  // 0.33 = 0.35 - 0.02
  EXPECT_EQ(Decide(-0.37, 0.02, *a.limit, DecisionRule::Guarded), Conformity::Conditional);  // = 0.35 + 0.02
  EXPECT_EQ(Decide(0.38, 0.02, *a.limit, DecisionRule::Guarded), Conformity::Fail);
}

// The rule name is read case-insensitively and must match whole, so a trailing space, a prefix or
// a longer word is refused.
TEST(Conformity, RuleAndStatementTexts) {
  EXPECT_EQ(ParseDecisionRule("simple"), DecisionRule::Simple);
  EXPECT_EQ(ParseDecisionRule("Guarded"), DecisionRule::Guarded);
  EXPECT_EQ(ParseDecisionRule("GUARDED"), DecisionRule::Guarded);
  for (const char* text : {"", "simple ", "guard", "guarded-band", "pass"}) EXPECT_FALSE(ParseDecisionRule(text)) << text;
  EXPECT_EQ(DecisionRuleName(DecisionRule::Simple), "simple");
  EXPECT_EQ(DecisionRuleName(DecisionRule::Guarded), "guarded");
  EXPECT_EQ(ConformityText(Conformity::Pass), "pass");
  EXPECT_EQ(ConformityText(Conformity::Fail), "fail");
  EXPECT_EQ(ConformityText(Conformity::Conditional), "conditional");
  // The certificate names its rule and the conditions of each statement.
  const std::string simple(DecisionRuleStatement(DecisionRule::Simple));
  // rfind with position 0 is a starts-with test: the statement must begin with the rule's name.
  EXPECT_EQ(simple.rfind("simple acceptance", 0), 0u) << simple;
  EXPECT_NE(simple.find("pass when |error| <= limit"), std::string::npos) << simple;
  const std::string guarded(DecisionRuleStatement(DecisionRule::Guarded));
  EXPECT_EQ(guarded.rfind("guarded acceptance", 0), 0u) << guarded;
  for (const char* phrase : {"w = U", "pass when |error| <= limit - U", "fail when |error| > limit + U", "conditional"})
    EXPECT_NE(guarded.find(phrase), std::string::npos) << guarded;
  // Each statement must be a single line, with no newline anywhere in it.
  EXPECT_EQ(guarded.find('\n'), std::string::npos);
  EXPECT_EQ(simple.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace vantrel
