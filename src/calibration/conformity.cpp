/*
 * Reads the built-in tolerance table, whose lines give classes with ascending ranges and a
 * tolerance expression per range, and resolves a certificate's acceptance limits against it.
 * ParseToleranceTable checks each line, then every range's positivity, then overlaps and boundary
 * agreement within each class, and stops at the first error. BuiltInToleranceTable caches that
 * parse. A caller turns a command-line word into a name with ParseToleranceClass, finds the class
 * with FindToleranceClass, takes the limit at a temperature with AcceptanceLimit, and passes it to
 * Decide with the point's error and expanded uncertainty.
 */
#include "calibration/conformity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "thermometry/reference_data.h"

namespace vantrel {

namespace {

// Shortest text that reads back as the same number ("0.35", "-40", "1100").
std::string numberText(double v) {
  // to_chars with no format gives the shortest text that reads back to the same double; -0.0 would
  // print "-0", so both zeros are caught here.
  if (v == 0) return "0";  // also -0
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Only ASCII letters change; no locale is consulted.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Bytes from 0x80 up pass through unchanged, so UTF-8 text such as "°C" stays readable; embedded
// quote marks are not escaped.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      out += '?';  // keeps the message on one line and printable
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A number as the table writes it: digits with an optional fraction, and a leading '-' where
// `signedAllowed` (range ends). No exponent, no '+', no bare '.'.
std::optional<double> tableNumber(std::string_view s, bool signedAllowed) {
  // The hand scan enforces the table's grammar before from_chars, which on its own would also take
  // exponents, "inf" or "nan": "1e3" stops at 'e' and fails the full-length check, and "-.5" or
  // ".5" fails the empty integer part.
  std::size_t i = 0;
  if (signedAllowed && i < s.size() && s[i] == '-') ++i;
  const std::size_t intStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == intStart) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t fracStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == fracStart) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double v = 0;
  // The text is already known to be well formed, so a failure here is a value out of double's
  // range; isfinite refuses any infinity that gets through.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Reads an expression lexeme by lexeme; blanks between lexemes are free.
class ExpressionCursor {
 public:
  // Walks one expression left to right; each read skips blanks first, so "0.15+0.002*|t|" and
  // "0.15 + 0.002 * | t |" read alike.
  explicit ExpressionCursor(std::string_view s) : s_(s) {}
  void skipBlanks() {
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
  }
  // Consumes the character only when it matches, so a failed eat leaves the position for another
  // try.
  bool eat(char c) {
    skipBlanks();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool peek(char c) {
    skipBlanks();
    return i_ < s_.size() && s_[i_] == c;
  }
  // Gathers every digit and dot, then lets tableNumber judge the run, so "1.2.3" is gathered whole
  // and refused; no sign is allowed, so a negative fixed term or origin cannot be written.
  std::optional<double> number() {
    skipBlanks();
    const std::size_t start = i_;
    while (i_ < s_.size() && (isDigit(s_[i_]) || s_[i_] == '.')) ++i_;
    return tableNumber(s_.substr(start, i_ - start), false);
  }
  // True only when nothing but blanks is left, which is how each accepted form refuses trailing
  // text.
  bool atEnd() {
    skipBlanks();
    return i_ == s_.size();
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// "|t|"
bool eatAbsT(ExpressionCursor& c) { return c.eat('|') && c.eat('t') && c.eat('|'); }

// "F", "F + G*|t|", "G*|t|" or "F + G*(t - T0)", nothing else.
std::optional<ToleranceExpression> parseExpression(std::string_view text) {
  // The original text is kept for messages even though the numbers are stored apart.
  ToleranceExpression e;
  e.text = std::string(text);
  ExpressionCursor c(text);
  const auto first = c.number();
  if (!first) return std::nullopt;
  // A lone number is a constant tolerance; slope stays 0.
  if (c.atEnd()) {
    e.fixed = *first;
    return e;
  }
  // A number followed by '*' is the "G*|t|" form, so the fixed part stays 0.
  if (c.eat('*')) {
    if (!eatAbsT(c) || !c.atEnd()) return std::nullopt;
    e.slope = *first;
    return e;
  }
  // Otherwise only "F + G*..." is left: "0.15 + 0.002*|t|" gives fixed 0.15 and slope 0.002.
  if (!c.eat('+')) return std::nullopt;
  e.fixed = *first;
  const auto slope = c.number();
  if (!slope || !c.eat('*')) return std::nullopt;
  e.slope = *slope;
  if (c.peek('|')) {
    if (!eatAbsT(c)) return std::nullopt;
  } else {
    // The "(t - T0)" form sets fromOrigin so ToleranceAt uses t - origin in place of |t|.
    if (!c.eat('(') || !c.eat('t') || !c.eat('-')) return std::nullopt;
    const auto origin = c.number();
    if (!origin || !c.eat(')')) return std::nullopt;
    e.fromOrigin = true;
    e.origin = *origin;
  }
  if (!c.atEnd()) return std::nullopt;
  return e;
}

// Tokens are views into `line`, not copies, which span below relies on to recover the original
// text between two tokens.
std::vector<std::string_view> blankSeparated(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The text from the start of token `first` to the end of token `last`.
std::string_view span(std::string_view first, std::string_view last) {
  // Both views must point into the same line with `first` before `last`; the result covers the
  // tokens and the blanks between them.
  return std::string_view(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
}

bool isPlatinumClass(std::string_view s) { return s == "AA" || s == "A" || s == "B" || s == "C"; }
bool isThermocoupleClass(std::string_view s) { return s == "1" || s == "2" || s == "3"; }
// Any capital letter passes here; whether the table has that type is settled only by
// FindToleranceClass.
bool isTypeLetter(std::string_view s) { return s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z'; }

std::string rangeText(const ToleranceRange& r) {
  return numberText(r.low) + " °C to " + numberText(r.high) + " °C";
}

// One range as read, with its line for the messages.
struct ReadRange {
  ToleranceClassName name;
  ToleranceRange range;
  int line = 0;
};

// Line numbers count from 1 over every line of the text, comments and blank lines included.
std::string lineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// "low .. high" from three tokens.
std::optional<std::string> readRange(std::string_view lo, std::string_view dots, std::string_view hi,
                                     ToleranceRange& out) {
  // Range ends may be negative, unlike numbers inside an expression.
  const auto low = tableNumber(lo, true);
  const auto high = tableNumber(hi, true);
  if (dots != ".." || !low || !high)
    return "a range must read \"low .. high\" in °C, not " + quoted(std::string(span(lo, hi)));
  // Equal ends are refused as well as falling ones, so every range has some width.
  if (!(*low < *high)) return "the range " + quoted(std::string(span(lo, hi))) + " does not rise";
  out.low = *low;
  out.high = *high;
  return std::nullopt;
}

std::string expressionError(std::string_view text) {
  return "the tolerance " + quoted(text) +
         " is none of \"F\", \"F + G*|t|\", \"G*|t|\", \"F + G*(t - T0)\" with plain decimal numbers";
}

// A tolerance is a width: it must be above 0 everywhere in its range. The expression is linear in t
// on each side of 0, so its ends and 0 are where it is smallest.
bool positiveOver(const ToleranceRange& r) {
  // clamp puts 0 into the checks only when the range contains it and otherwise repeats an end: for
  // -200..850 under "0.3 + 0.005*|t|" the checks are 1.3, 4.55 and 0.3. The negated comparison
  // also refuses NaN.
  for (double t : {r.low, r.high, std::clamp(0.0, r.low, r.high)})
    if (!(ToleranceAt(r.tolerance, t) > 0)) return false;
  return true;
}

// Two ranges meeting at a temperature must agree there; the table rounds those temperatures to the
// degree (0.0075·133 = 0.9975 against 1.0), so they may differ by that much but not by a mistyped digit.
constexpr double kBoundaryAgreement = 0.01;

}  // namespace

// For fixed 0.15 and slope 0.002 at -100 °C this gives 0.15 + 0.002·100 = 0.35.
double ToleranceAt(const ToleranceExpression& e, double t) {
  return e.fixed + e.slope * (e.fromOrigin ? t - e.origin : std::fabs(t));
}

std::string ToleranceClassTitle(const ToleranceClassName& name) {
  if (name.family == SensorFamily::Platinum)
    return "IEC 60751 class " + name.name +
           (name.element == PlatinumElement::Film ? " (film)" : " (wire-wound)");
  return "IEC 60584 type " + std::string(1, name.thermocoupleType) + " class " + name.name;
}

// On any error the result holds only the message; table stays empty.
ToleranceTableParse ParseToleranceTable(std::string_view text) {
  ToleranceTableParse result;
  ToleranceTable table;
  std::vector<ReadRange> read;
  int lineNumber = 0;
  std::size_t pos = 0;
  // Lines end at '\n'; a '\r' before it is a blank to the tokenizer, so CRLF text reads the same,
  // and a final newline adds no empty line.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    const auto words = blankSeparated(line);
    // A comment is a first token that starts with '#', so leading blanks before '#' are allowed.
    if (words.empty() || words[0].front() == '#') continue;

    if (words[0] == "PRT") {
      // PRT  CLASS  TOLERANCE...  WIRE-LOW .. WIRE-HIGH  FILM-LOW .. FILM-HIGH
      if (words.size() < 9) {
        result.error = lineError(lineNumber, "a PRT line reads \"PRT class tolerance low .. high low .. high\"");
        return result;
      }
      const std::size_t n = words.size();
      if (!isPlatinumClass(words[1])) {
        result.error = lineError(lineNumber, "platinum class " + quoted(words[1]) + " is none of AA, A, B, C");
        return result;
      }
      const std::string_view exprText = span(words[2], words[n - 7]);
      const auto expr = parseExpression(exprText);
      if (!expr) {
        result.error = lineError(lineNumber, expressionError(exprText));
        return result;
      }
      ToleranceRange wire, film;
      // One expression serves both elements; only their ranges differ, and the line yields two
      // classes.
      wire.tolerance = film.tolerance = *expr;
      if (auto err = readRange(words[n - 6], words[n - 5], words[n - 4], wire)) {
        result.error = lineError(lineNumber, "wire-wound: " + *err);
        return result;
      }
      if (auto err = readRange(words[n - 3], words[n - 2], words[n - 1], film)) {
        result.error = lineError(lineNumber, "film: " + *err);
        return result;
      }
      // Platinum names carry type 0, matching ParseToleranceClass, because FindToleranceClass
      // compares every field of the name.
      ToleranceClassName name{SensorFamily::Platinum, std::string(words[1]), PlatinumElement::WireWound, 0};
      read.push_back({name, wire, lineNumber});
      name.element = PlatinumElement::Film;
      read.push_back({name, film, lineNumber});
      ++table.platinumLines;
    } else if (words[0] == "TC") {
      // TC  TYPE  CLASS  LOW .. HIGH  TOLERANCE...
      if (words.size() < 7) {
        result.error = lineError(lineNumber, "a TC line reads \"TC type class low .. high tolerance\"");
        return result;
      }
      if (!isTypeLetter(words[1])) {
        result.error = lineError(lineNumber, "thermocouple type " + quoted(words[1]) + " is not one capital letter");
        return result;
      }
      if (!isThermocoupleClass(words[2])) {
        result.error = lineError(lineNumber, "thermocouple class " + quoted(words[2]) + " is none of 1, 2, 3");
        return result;
      }
      ToleranceRange range;
      if (auto err = readRange(words[3], words[4], words[5], range)) {
        result.error = lineError(lineNumber, *err);
        return result;
      }
      const std::string_view exprText = span(words[6], words.back());
      const auto expr = parseExpression(exprText);
      if (!expr) {
        result.error = lineError(lineNumber, expressionError(exprText));
        return result;
      }
      range.tolerance = *expr;
      // A thermocouple name always carries WireWound, again so that == matches the names
      // ParseToleranceClass builds.
      read.push_back({ToleranceClassName{SensorFamily::Thermocouple, std::string(words[2]),
                                         PlatinumElement::WireWound, words[1][0]},
                      range, lineNumber});
      ++table.thermocoupleLines;
    } else {
      result.error = lineError(lineNumber, "a line starts with PRT, TC or # (a comment), not " + quoted(words[0]));
      return result;
    }
  }

  // Positivity is checked only after every line has read cleanly, so a syntax error anywhere is
  // reported before a bad value.
  for (const ReadRange& r : read) {
    if (!positiveOver(r.range)) {
      result.error = lineError(r.line, ToleranceClassTitle(r.name) + ": the tolerance " + quoted(r.range.tolerance.text) +
                                           " is not above 0 over " + rangeText(r.range));
      return result;
    }
  }

  // Group the ranges by class in the table's order, each class's ranges ascending.
  std::vector<std::vector<const ReadRange*>> grouped;
  for (const ReadRange& r : read) {
    auto it = std::find_if(table.classes.begin(), table.classes.end(),
                           [&](const ToleranceClass& c) { return c.name == r.name; });
    if (it == table.classes.end()) {
      table.classes.push_back({r.name, {}});
      grouped.emplace_back();
      it = table.classes.end() - 1;
    }
    // grouped runs parallel to table.classes by index; its pointers into `read` stay valid because
    // `read` is not changed after this point.
    grouped[static_cast<std::size_t>(it - table.classes.begin())].push_back(&r);
  }
  for (std::size_t i = 0; i < grouped.size(); ++i) {
    auto& g = grouped[i];
    // The stable sort keeps file order between ranges with the same low end, so the later line is
    // the one reported as overlapping.
    std::stable_sort(g.begin(), g.end(),
                     [](const ReadRange* a, const ReadRange* b) { return a->range.low < b->range.low; });
    for (std::size_t k = 1; k < g.size(); ++k) {
      const ToleranceRange& before = g[k - 1]->range;
      const ToleranceRange& after = g[k]->range;
      const std::string title = ToleranceClassTitle(g[k]->name);
      // Ranges may touch or leave a gap, but a later range may not start before the earlier one
      // ends.
      if (after.low < before.high) {
        result.error = lineError(g[k]->line, title + ": " + rangeText(after) + " overlaps " + rangeText(before) +
                                                 " (line " + std::to_string(g[k - 1]->line) + ")");
        return result;
      }
      if (after.low == before.high) {
        const double a = ToleranceAt(before.tolerance, before.high);
        const double b = ToleranceAt(after.tolerance, after.low);
        // The allowance is relative to the larger value: 1.0 against 1.5 differs by 0.5, far above
        // 0.01·1.5 = 0.015, and is refused.
        if (std::fabs(a - b) > kBoundaryAgreement * std::max(a, b)) {
          result.error = lineError(g[k]->line, title + ": the ranges meeting at " + numberText(after.low) +
                                                   " °C give " + numberText(a) + " °C and " + numberText(b) +
                                                   " °C there, which differ by more than 1 %");
          return result;
        }
      }
    }
    for (const ReadRange* r : g) table.classes[i].ranges.push_back(r->range);
  }
  // A text of only comments and blank lines reaches here.
  if (table.classes.empty()) {
    result.error = "the table has no PRT or TC line";
    return result;
  }
  result.table = std::move(table);
  return result;
}

const ToleranceTableParse& BuiltInToleranceTable() {
  // The function-local static is built once, on first call, even with several threads; a failed
  // parse is cached too, its error prefixed with the file name.
  static const ToleranceTableParse parsed = [] {
    ToleranceTableParse p = ParseToleranceTable(ReferenceDataText("tolerance_classes.txt"));
    if (!p.table) p.error = "tolerance_classes.txt: " + p.error;
    return p;
  }();
  return parsed;
}

ToleranceClassChoice ParseToleranceClass(std::string_view word, std::string_view thermocoupleType) {
  ToleranceClassChoice choice;
  const std::string w = upper(word);
  const std::string type = upper(thermocoupleType);
  static constexpr std::string_view kFilm = "-FILM";
  // "A-FILM" leaves "A"; a word that is only "-FILM" leaves an empty string, which is no class.
  const std::string filmClass = w.ends_with(kFilm) ? w.substr(0, w.size() - kFilm.size()) : std::string();
  ToleranceClassName name;
  if (isPlatinumClass(w)) {
    name = {SensorFamily::Platinum, w, PlatinumElement::WireWound, 0};
  } else if (isPlatinumClass(filmClass)) {
    name = {SensorFamily::Platinum, filmClass, PlatinumElement::Film, 0};
  } else if (isThermocoupleClass(w)) {
    if (type.empty()) {
      choice.error = "thermocouple class " + w + " needs the thermocouple type (a letter such as K)";
      return choice;
    }
    // The type was upper-cased, so "k" is taken as K.
    if (!isTypeLetter(type)) {
      choice.error = "the thermocouple type is one letter such as K, not " + quoted(thermocoupleType);
      return choice;
    }
    choice.name = ToleranceClassName{SensorFamily::Thermocouple, w, PlatinumElement::WireWound, type[0]};
    return choice;
  } else {
    choice.error = "the tolerance class is one of AA, A, B, C (platinum, wire-wound), AA-film, A-film, B-film, "
                   "C-film (platinum, film) or 1, 2, 3 (thermocouples, with their type), not " +
                   quoted(word);
    return choice;
  }
  // The class word is judged first, so an unknown class is reported even when a type was also
  // given.
  if (!thermocoupleType.empty()) {
    choice.error = "class " + quoted(word) + " is a platinum class; a thermocouple type (" + quoted(thermocoupleType) +
                   ") does not go with it";
    return choice;
  }
  choice.name = std::move(name);
  return choice;
}

// A linear search over the table's classes, matching family, name, element and type together.
ToleranceClassLookup FindToleranceClass(const ToleranceTable& table, const ToleranceClassName& name) {
  ToleranceClassLookup lookup;
  for (const ToleranceClass& c : table.classes) {
    if (c.name == name) {
      lookup.found = &c;
      return lookup;
    }
  }
  lookup.error = "the tolerance table has no " + ToleranceClassTitle(name);
  // For a thermocouple, the message names the classes that type does have, or says the table has
  // no such type.
  if (name.family == SensorFamily::Thermocouple) {
    std::string classes;
    for (const ToleranceClass& c : table.classes)
      if (c.name.family == SensorFamily::Thermocouple && c.name.thermocoupleType == name.thermocoupleType)
        classes += (classes.empty() ? "" : ", ") + c.name.name;
    if (classes.empty()) {
      lookup.error += " (it has no type " + std::string(1, name.thermocoupleType) + ")";
    } else {
      lookup.error += " (type " + std::string(1, name.thermocoupleType) + " has class " + classes + ")";
    }
  }
  return lookup;
}

FixedLimitParse ParseFixedLimit(std::string_view text) {
  FixedLimitParse parsed;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars refuses a leading '+' or blank but accepts an exponent such as "5e-1"; isfinite
  // refuses infinities, and !(v > 0) refuses 0, negatives and NaN.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v) || !(v > 0)) {
    parsed.error = "the acceptance limit is a number of °C above 0, not " + quoted(text);
    return parsed;
  }
  parsed.limit = FixedLimit{v};
  return parsed;
}

std::string LimitSourceTitle(const LimitSource& source) {
  // The variant has only two alternatives, so when it is not a FixedLimit, get cannot throw.
  if (const auto* fixed = std::get_if<FixedLimit>(&source)) return "fixed limit ±" + numberText(fixed->limit) + " °C";
  return ToleranceClassTitle(std::get<ToleranceClass>(source).name);
}

// Every range containing t is examined, both ends included, and the smallest value kept.
LimitAt AcceptanceLimit(const ToleranceClass& cls, double t) {
  LimitAt at;
  for (const ToleranceRange& r : cls.ranges) {
    if (t >= r.low && t <= r.high) {
      const double v = ToleranceAt(r.tolerance, t);
      if (!at.limit || v < *at.limit) at.limit = v;
    }
  }
  if (at.limit) return at;
  std::string ranges;
  for (const ToleranceRange& r : cls.ranges) ranges += (ranges.empty() ? "" : ", ") + rangeText(r);
  // A NaN t fails every range comparison, so it always lands here and gets its own wording.
  const std::string where = std::isfinite(t) ? numberText(t) + " °C lies" : "a temperature that is not a number lies";
  at.reason = where + " outside every range of " + ToleranceClassTitle(cls.name) + ": " + ranges;
  return at;
}

LimitAt AcceptanceLimit(const LimitSource& source, double t) {
  // A fixed limit holds at every t, NaN included; no range is checked.
  if (const auto* fixed = std::get_if<FixedLimit>(&source)) return LimitAt{fixed->limit, {}};
  return AcceptanceLimit(std::get<ToleranceClass>(source), t);
}

std::optional<DecisionRule> ParseDecisionRule(std::string_view text) {
  // Comparison is case-insensitive through upper.
  const std::string w = upper(text);
  if (w == "SIMPLE") return DecisionRule::Simple;
  if (w == "GUARDED") return DecisionRule::Guarded;
  return std::nullopt;
}

std::string_view DecisionRuleName(DecisionRule rule) {
  // Every value other than Guarded is named simple.
  return rule == DecisionRule::Guarded ? "guarded" : "simple";
}

std::string_view DecisionRuleStatement(DecisionRule rule) {
  if (rule == DecisionRule::Guarded)
    return "guarded acceptance (ILAC-G8, guard band w = U): pass when |error| <= limit - U, "
           "fail when |error| > limit + U, otherwise conditional";
  return "simple acceptance (ILAC-G8): pass when |error| <= limit, otherwise fail";
}

std::string_view ConformityText(Conformity c) {
  switch (c) {
    case Conformity::Pass: return "pass";
    case Conformity::Fail: return "fail";
    case Conformity::Conditional: return "conditional";
  }
  // Reached only for a value outside the three enumerators; it yields an empty view.
  return {};
}

Conformity Decide(double error, double expandedUncertainty, double limit, DecisionRule rule) {
  // A NaN error or limit, or a limit not above 0, fails before the rule is looked at.
  if (!std::isfinite(error) || !std::isfinite(limit) || !(limit > 0)) return Conformity::Fail;
  const double e = std::fabs(error);
  // The simple rule ignores the uncertainty entirely, even when it is NaN or negative.
  if (rule == DecisionRule::Simple) return e <= limit + kDecisionSlackC ? Conformity::Pass : Conformity::Fail;
  const double u = expandedUncertainty;
  if (!std::isfinite(u) || u < 0) return Conformity::Fail;
  // With limit 0.35 and U 0.1: error 0.25 passes, 0.3 is conditional, 0.46 fails. When U exceeds
  // the limit, limit - U is negative, so no point can pass.
  if (e <= limit - u + kDecisionSlackC) return Conformity::Pass;
  if (e > limit + u + kDecisionSlackC) return Conformity::Fail;
  return Conformity::Conditional;
}

}  // namespace vantrel
