#pragma once
// Statements of conformity: the acceptance limit (±L °C) of a test point, from a fixed limit or from
// a tolerance class of IEC 60751 (platinum sensors) or IEC 60584 (thermocouples), and the decision
// of whether a point's error meets it under the simple or the guarded acceptance rule.
//
// The class formulas and ranges are never typed here: they are read from the published table built
// into the program ("tolerance_classes.txt", see thermometry/reference_data.h), whose header names
// its sources.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel {

enum class SensorFamily { Platinum, Thermocouple };
// A platinum class holds over one range for wire-wound resistors and a narrower one for film.
enum class PlatinumElement { WireWound, Film };

// The tolerance of one range: fixed + slope·|t|, or fixed + slope·(t - origin). The table writes
// these as "F", "F + G*|t|", "G*|t|" and "F + G*(t - T0)".
struct ToleranceExpression {
  double fixed = 0;
  double slope = 0;
  bool fromOrigin = false;  // slope·(t - origin) in place of slope·|t|
  double origin = 0;
  std::string text;  // as the table writes it, for messages
};
double ToleranceAt(const ToleranceExpression& e, double t);

// A range holds from `low` to `high` °C, both included.
struct ToleranceRange {
  double low = 0;
  double high = 0;
  ToleranceExpression tolerance;
};

// Which class: family, class name ("AA", "A", "B", "C" or "1", "2", "3"), and either the platinum
// element or the thermocouple type letter ('T', 'E', 'J', 'K', 'N', 'R', 'S', 'B').
struct ToleranceClassName {
  SensorFamily family = SensorFamily::Platinum;
  std::string name;
  PlatinumElement element = PlatinumElement::WireWound;  // platinum only
  char thermocoupleType = 0;                              // thermocouples only
  bool operator==(const ToleranceClassName&) const = default;
};
// "IEC 60751 class A (wire-wound)", "IEC 60751 class AA (film)", "IEC 60584 type K class 2".
std::string ToleranceClassTitle(const ToleranceClassName& name);

// One class with its ranges in ascending order of temperature.
struct ToleranceClass {
  ToleranceClassName name;
  std::vector<ToleranceRange> ranges;
};

struct ToleranceTable {
  std::vector<ToleranceClass> classes;
  int platinumLines = 0;      // "PRT" lines read (each gives a wire-wound and a film class)
  int thermocoupleLines = 0;  // "TC" lines read (each gives one range)
};

// The table, or why the text is not one (naming the line). Lines that are blank or start with '#'
// are comments; every other line must be a "PRT" or a "TC" line of the table's layout.
struct ToleranceTableParse {
  std::optional<ToleranceTable> table;
  std::string error;
};
ToleranceTableParse ParseToleranceTable(std::string_view text);
// The table built into the program, parsed once.
const ToleranceTableParse& BuiltInToleranceTable();

// A class named on the command line. Platinum: "AA", "A", "B", "C" for wire-wound resistors, and
// "AA-film", "A-film", "B-film", "C-film" for film resistors (wire-wound is the default because it
// is the element with the full range; film must be named). Thermocouples: "1", "2", "3" together with
// the type letter. Letters in either case. A platinum class given a thermocouple type, or a
// thermocouple class without one, is refused.
struct ToleranceClassChoice {
  std::optional<ToleranceClassName> name;
  std::string error;
};
ToleranceClassChoice ParseToleranceClass(std::string_view word, std::string_view thermocoupleType = {});

// The class of `table` with that name, or why there is none (e.g. type B has no class 1).
struct ToleranceClassLookup {
  const ToleranceClass* found = nullptr;
  std::string error;
};
ToleranceClassLookup FindToleranceClass(const ToleranceTable& table, const ToleranceClassName& name);

// A limit of ±limit °C at every temperature (`--limit X`, X > 0).
struct FixedLimit {
  double limit = 0;
};
struct FixedLimitParse {
  std::optional<FixedLimit> limit;
  std::string error;
};
FixedLimitParse ParseFixedLimit(std::string_view text);

// Where a certificate's limits come from.
using LimitSource = std::variant<FixedLimit, ToleranceClass>;
// "fixed limit ±0.5 °C" or the class title.
std::string LimitSourceTitle(const LimitSource& source);

// The acceptance limit at t °C, or why there is none (t outside every range of the class, naming
// them). At a temperature shared by two ranges the smaller of the two values is taken: the table
// rounds those boundaries (type T class 2 at 133 °C: 1.0 and 0.0075·133 = 0.9975), and the stricter
// value never lets a point pass that one reading of the table would fail.
struct LimitAt {
  std::optional<double> limit;
  std::string reason;
};
LimitAt AcceptanceLimit(const ToleranceClass& cls, double t);
LimitAt AcceptanceLimit(const LimitSource& source, double t);

// The decision rules of a statement of conformity (ILAC-G8:09/2019).
enum class DecisionRule { Simple, Guarded };
// "simple" or "guarded" (either case).
std::optional<DecisionRule> ParseDecisionRule(std::string_view text);
// "simple", "guarded".
std::string_view DecisionRuleName(DecisionRule rule);
// The line a certificate prints to name its rule.
std::string_view DecisionRuleStatement(DecisionRule rule);

enum class Conformity { Pass, Fail, Conditional };
// "pass", "fail", "conditional".
std::string_view ConformityText(Conformity c);

// Errors this close to a decision boundary count as on it: far below any reading's resolution, it
// keeps binary rounding (0.15 + 0.2 is not exactly 0.35) from turning an error equal to the limit
// into a failure.
inline constexpr double kDecisionSlackC = 1e-9;

// Simple: pass when |error| <= limit, else fail. Guarded with guard band w = U: pass when
// |error| <= limit - U, fail when |error| > limit + U, otherwise conditional. A value that is not
// a number, a limit not above 0 or a negative U cannot show conformity: fail.
Conformity Decide(double error, double expandedUncertainty, double limit, DecisionRule rule);

}  // namespace vantrel
