/*
 * Reads a lab's uncertainty budget file and turns it, with a unit's fit pairs, into an uncertainty
 * budget for each point. LoadBudgetFile reads the file from disk, and ParseBudgetFile reads the
 * text line by line into a BudgetFile, stopping at the first bad line with its number.
 * PointUncertainty lists the components of one used point, from the reference standard through
 * repeatability, resolutions, stability, uniformity and others to the fit residual. It combines
 * them in quadrature and takes k from the Student t distribution at the Welch–Satterthwaite
 * degrees of freedom.
 */
#include "calibration/uncertainty_budget.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/file_io.h"
#include "calibration/student_t.h"

namespace vantrel {

namespace {

// Larger than any budget a lab writes: a bigger file is not one.
constexpr std::size_t kBudgetFileLimit = 64 * 1024;

// Runs of spaces and tabs separate words. The views point into line, which must outlive them.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > b) out.push_back(line.substr(b, i - b));
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<double> numberOf(std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars accepts no leading '+', so one is skipped. The whole text must be the number,
  // so "0.05C" fails, and "inf", "nan" or an out-of-range value such as 1e400 give nullopt.
  if (first != last && *first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (first == last || ec != std::errc() || ptr != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<Distribution> distributionOf(std::string_view text) {
  const std::string w = lower(text);
  // The match ignores case, so "U-Shaped" gives u-shaped.
  for (Distribution d : {Distribution::Normal, Distribution::Rectangular, Distribution::Triangular, Distribution::UShaped})
    if (DistributionName(d) == w) return d;
  return std::nullopt;
}

// A printable quote of a word for a message: bytes outside ASCII shown as '?'.
std::string quoted(std::string_view word) {
  std::string out = "\"";
  // At most 40 bytes are shown, each non-printable or non-ASCII byte as '?', with "..." added when
  // the word was longer.
  for (char c : word.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  return out + (word.size() > 40 ? "...\"" : "\"");
}

struct LineError {
  std::string text;
};

// "A [DISTRIBUTION]" (stability, uniformity) or "NAME A DISTRIBUTION [DOF]" (component).
std::optional<LineError> readEntry(const std::vector<std::string_view>& w, std::size_t at, bool named, BudgetEntry& e) {
  const std::string keyword = lower(w[0]);
  // at is the index of the half-width: 1 for stability and uniformity, and 2 for a component after
  // its name.
  if (w.size() <= at) return LineError{"\"" + keyword + "\" needs " + (named ? "a name, " : "") + "a half-width in °C"};
  const auto value = numberOf(w[at]);
  if (!value) return LineError{"the half-width " + quoted(w[at]) + " is not a number"};
  // Zero is a valid half-width; only negative ones are refused.
  if (*value < 0) return LineError{"the half-width " + quoted(w[at]) + " is below 0"};
  e.value = *value;
  std::size_t next = at + 1;
  if (next < w.size()) {
    const auto d = distributionOf(w[next]);
    if (!d)
      return LineError{quoted(w[next]) + " is no distribution: rectangular, triangular, u-shaped or normal"};
    e.distribution = *d;
    ++next;
  } else if (named) {
    return LineError{"\"component\" needs its distribution: rectangular, triangular, u-shaped or normal"};
  }
  // For example, "component gradient 0.02 rectangular 8" gives half-width 0.02, rectangular, with
  // 8 degrees of freedom. The dof must be 1 or more and may be fractional.
  if (named && next < w.size()) {
    const auto dof = numberOf(w[next]);
    if (!dof || !(*dof >= 1)) return LineError{"the degrees of freedom " + quoted(w[next]) + " are not a number of 1 or more"};
    e.dof = *dof;
    ++next;
  }
  if (next < w.size()) return LineError{"unexpected " + quoted(w[next]) + " at the end of the line"};
  return std::nullopt;
}

std::optional<LineError> readReference(const std::vector<std::string_view>& w, ReferenceRange& r) {
  if (w.size() < 5) return LineError{"\"reference\" needs FROM TO U K: the range in °C, the expanded uncertainty and its k"};
  if (w.size() > 6) return LineError{"unexpected " + quoted(w[6]) + " at the end of the line"};
  const char* what[] = {"the range's start", "the range's end", "the expanded uncertainty U", "the coverage factor k",
                        "the degrees of freedom"};
  // The degrees of freedom default to kInfiniteDof when there is no sixth word; what[i - 1] names
  // the word at w[i].
  double v[5] = {0, 0, 0, 0, kInfiniteDof};
  for (std::size_t i = 1; i < w.size(); ++i) {
    const auto n = numberOf(w[i]);
    if (!n) return LineError{std::string(what[i - 1]) + " " + quoted(w[i]) + " is not a number"};
    v[i - 1] = *n;
  }
  // For example, "reference -50 150 0.03 2" covers -50 to 150 °C with U = 0.03 and k = 2, later a
  // standard uncertainty of 0.015. A range of one temperature, with start equal to end, is
  // allowed.
  if (v[0] > v[1]) return LineError{"the range's start lies above its end"};
  if (v[2] < 0) return LineError{"the expanded uncertainty U is below 0"};
  if (!(v[3] > 0)) return LineError{"the coverage factor k must be above 0"};
  if (!(v[4] >= 1)) return LineError{"the degrees of freedom must be 1 or more"};
  r.fromC = v[0];
  r.toC = v[1];
  r.expanded = v[2];
  r.k = v[3];
  r.dof = v[4];
  return std::nullopt;
}

// "resolution reference R" or "resolution unit R".
std::optional<LineError> readResolution(const std::vector<std::string_view>& w, BudgetEntry& e, bool& unit) {
  if (w.size() < 3) return LineError{"\"resolution\" needs what (reference or unit) and its last digit R"};
  const std::string what = lower(w[1]);
  if (what != "reference" && what != "unit")
    return LineError{quoted(w[1]) + " is neither \"reference\" nor \"unit\""};
  unit = what == "unit";
  const auto value = numberOf(w[2]);
  // R is the last digit itself; PointUncertainty halves it into the rectangular half-width.
  if (!value || !(*value > 0)) return LineError{"the last digit " + quoted(w[2]) + " is not a number above 0"};
  if (w.size() > 3) return LineError{"unexpected " + quoted(w[3]) + " at the end of the line"};
  e.name = unit ? "Unit resolution" : "Reference resolution";
  e.value = *value;
  return std::nullopt;
}

BudgetComponent component(std::string name, char type, Distribution d, double value, double sensitivity, double dof,
                          std::string unit = "°C") {
  BudgetComponent c;
  c.name = std::move(name);
  c.type = type;
  c.distribution = d;
  c.value = value;
  // For example, a rectangular half-width of 0.02 gives 0.02 / √3 ≈ 0.0115. The contribution takes
  // the absolute sensitivity, so a falling fit still adds variance.
  c.standardUncertainty = value / DistributionDivisor(d);
  c.sensitivity = sensitivity;
  c.contribution = std::fabs(sensitivity) * c.standardUncertainty;
  c.dof = dof;
  c.unit = std::move(unit);
  return c;
}

// The repeatability of the error: s/√n of the per-scan differences with n - 1 degrees of freedom
// (nothing is known from one scan: 0 and no degrees of freedom to weigh).
BudgetComponent errorRepeatability(const FitPoint& p, double sensitivity) {
  const std::size_t n = p.scans.size();
  double mean = 0;
  // Each scan's difference is taken in °C: the unit reading times the sensitivity, minus the
  // reference.
  for (const ScanPair& s : p.scans) mean += sensitivity * s.unit - s.reference;
  mean = n ? mean / static_cast<double>(n) : 0.0;
  double squares = 0;
  for (const ScanPair& s : p.scans) {
    const double d = sensitivity * s.unit - s.reference - mean;
    squares += d * d;
  }
  // For example, differences of 0.10, 0.12, 0.08 and 0.10 have mean 0.10 and squares summing to
  // 0.0008. That gives s = √(0.0008/3) ≈ 0.0163 and s/√4 ≈ 0.0082, with 3 degrees of freedom.
  const double ofMean = n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) / std::sqrt(static_cast<double>(n)) : 0.0;
  return component("Repeatability of the error", 'A', Distribution::Normal, ofMean, 1.0,
                   n > 1 ? static_cast<double>(n) - 1.0 : kInfiniteDof);
}

}  // namespace

std::string_view DistributionName(Distribution d) {
  switch (d) {
    case Distribution::Normal: return "normal";
    case Distribution::Rectangular: return "rectangular";
    case Distribution::Triangular: return "triangular";
    case Distribution::UShaped: return "u-shaped";
  }
  return {};
}

// The divisor turns a half-width into a standard uncertainty; for normal, the value given is taken
// as the standard uncertainty itself.
double DistributionDivisor(Distribution d) {
  switch (d) {
    case Distribution::Normal: return 1.0;
    case Distribution::Rectangular: return std::sqrt(3.0);
    case Distribution::Triangular: return std::sqrt(6.0);
    case Distribution::UShaped: return std::sqrt(2.0);
  }
  return 1.0;
}

BudgetSpecLoad ParseBudgetFile(std::string_view text, std::string_view name) {
  BudgetSpecLoad load;
  int lineNumber = 0;
  // Each failure clears whatever was read so far and reports the line as "NAME line N: why".
  auto fail = [&](const std::string& why) {
    load.ok = false;
    load.readable = true;
    load.budgetFile = {};
    load.line = lineNumber;
    load.message = std::string(name) + " line " + std::to_string(lineNumber) + ": " + why;
    return load;
  };
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // A CR of CRLF line ends is dropped, and everything from '#' on is a comment.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = wordsOf(line);
    if (w.empty()) {
      // A blank last line, as after a final newline, ends the reading.
      if (text.empty()) break;
      continue;
    }
    const std::string keyword = lower(w[0]);
    if (keyword == "reference") {
      ReferenceRange r;
      if (auto e = readReference(w, r)) return fail(e->text);
      r.line = lineNumber;
      load.budgetFile.reference.push_back(r);
    } else if (keyword == "stability" || keyword == "uniformity") {
      std::optional<BudgetEntry>& slot = keyword == "stability" ? load.budgetFile.stability : load.budgetFile.uniformity;
      // Stability, uniformity and each resolution may appear only once, while reference and
      // component lines may repeat.
      if (slot) return fail("\"" + keyword + "\" was given already on line " + std::to_string(slot->line));
      BudgetEntry e;
      e.name = keyword == "stability" ? "Source stability" : "Source uniformity";
      if (auto err = readEntry(w, 1, false, e)) return fail(err->text);
      e.line = lineNumber;
      slot = e;
    } else if (keyword == "resolution") {
      BudgetEntry e;
      bool unit = false;
      if (auto err = readResolution(w, e, unit)) return fail(err->text);
      std::optional<BudgetEntry>& slot = unit ? load.budgetFile.unitResolution : load.budgetFile.referenceResolution;
      if (slot)
        return fail("\"resolution " + std::string(unit ? "unit" : "reference") + "\" was given already on line " +
                    std::to_string(slot->line));
      e.line = lineNumber;
      slot = e;
    } else if (keyword == "certificate") {
      if (!load.budgetFile.referenceCertificate.empty()) return fail("\"certificate\" was given already");
      std::string rest;
      // The words are rejoined with single spaces, so the line's own spacing and tabs are not
      // kept.
      for (std::size_t i = 1; i < w.size(); ++i) rest += (i > 1 ? " " : "") + std::string(w[i]);
      if (rest.empty()) return fail("\"certificate\" needs the reference standard's certificate number and issuer");
      load.budgetFile.referenceCertificate = rest;
    } else if (keyword == "component") {
      BudgetEntry e;
      if (w.size() < 2) return fail("\"component\" needs a name, a half-width in °C and a distribution");
      // The name is one word, cut to 60 bytes.
      e.name = std::string(w[1].substr(0, 60));
      if (auto err = readEntry(w, 2, true, e)) return fail(err->text);
      e.line = lineNumber;
      load.budgetFile.others.push_back(e);
    } else {
      return fail(quoted(w[0]) + " is no budget line: reference, certificate, stability, uniformity, resolution or component");
    }
    if (text.empty()) break;
  }
  load.readable = true;
  // A file without any reference line counts as readable but is not marked ok, and no entries are
  // returned.
  if (load.budgetFile.reference.empty()) {
    load.budgetFile = {};
    load.line = 0;
    load.message = std::string(name) +
                   ": no \"reference\" line: the reference standard's certificate (reference FROM TO U K [DOF]) is part "
                   "of every budget";
    return load;
  }
  load.ok = true;
  return load;
}

BudgetSpecLoad LoadBudgetFile(const std::string& path) {
  std::string error;
  // The path is the name in every parse message. A read failure uses readWholeFile's message, or a
  // generic one when it gives none.
  const std::optional<std::string> text = readWholeFile(path, kBudgetFileLimit, &error);
  if (!text) {
    BudgetSpecLoad load;
    load.message = error.empty() ? "\"" + path + "\" could not be read" : error;
    return load;
  }
  return ParseBudgetFile(*text, path);
}

double EffectiveDegreesOfFreedom(const std::vector<BudgetComponent>& components) {
  double variance = 0, denominator = 0;
  for (const BudgetComponent& c : components) {
    const double u2 = c.contribution * c.contribution;
    variance += u2;
    // Components with infinite dof add to the variance only. For example, contributions of 0.01 (3
    // dof) and 0.01 (infinite) give (2e-4)² / (1e-8/3) = 12.
    if (std::isfinite(c.dof)) denominator += u2 * u2 / c.dof;
  }
  // When no component has a finite dof, or every contribution is zero, the result is infinite.
  if (!(denominator > 0) || !(variance > 0)) return kInfiniteDof;
  return variance * variance / denominator;
}

double CoverageDof(double effectiveDof) {
  if (!std::isfinite(effectiveDof) || effectiveDof >= kNormalCoverageDof) return kInfiniteDof;
  // For example, 12.7 gives 12 and 0.4 gives 1; values at kNormalCoverageDof or above use the
  // normal distribution.
  return std::max(1.0, std::floor(effectiveDof));
}

PointBudget PointUncertainty(const FitPairs& pairs, std::size_t point, const BudgetFile& budgetFile, const FitResult* fit) {
  PointBudget b;
  b.point = point;
  // An index out of range or a skipped point returns with only the problem set and no components.
  if (point >= pairs.points.size()) {
    b.problem = "no such test point";
    return b;
  }
  const FitPoint& p = pairs.points[point];
  b.record = p.record;
  b.temperature = p.reference;
  if (!p.used()) {
    b.problem = "point " + std::to_string(p.record + 1) + ": " + SkipReasonText(p.skip);
    return b;
  }
  const bool fitted = fit && fit->ok;

  // At a temperature two ranges share the larger uncertainty holds.
  const ReferenceRange* range = nullptr;
  // Of the ranges holding the reference temperature, the one with the largest U/k wins, and the
  // first wins a tie. At 60 °C, [0, 100] with U 0.04, k 2 and [50, 200] with U 0.05, k 2 give
  // 0.025 from the second.
  for (const ReferenceRange& r : budgetFile.reference)
    if (p.reference >= r.fromC && p.reference <= r.toC && (!range || r.expanded / r.k > range->expanded / range->k))
      range = &r;
  if (range) {
    BudgetComponent c = component("Reference standard", 'B', Distribution::Normal, range->expanded, 1.0, range->dof);
    // component() set the standard uncertainty to U; here it becomes U / k, and the contribution
    // follows with sensitivity 1.
    c.standardUncertainty = range->expanded / range->k;
    c.contribution = c.standardUncertainty;
    b.components.push_back(c);
  } else {
    // A missing range sets a problem but does not stop the budget: the other components are still
    // combined, without the reference's.
    b.problem = "no reference range of the budget file holds " + p.referenceMeanText + " °C";
  }
  // The unit's readings enter in °C: through the fit's slope when the fit converts them.
  double sensitivity = 1.0;
  const std::string unit = ReadingUnit(fit);
  // When the fit converged and its reading unit is not °C, the unit's readings enter through
  // FitSensitivity at the unit's mean reading. Otherwise they count one for one.
  if (fitted && unit != "°C") {
    sensitivity = FitSensitivity(*fit, p.unit);
    if (!std::isfinite(sensitivity)) {
      sensitivity = 1.0;
      b.problem = "the fit gives no sensitivity at the unit's reading " + p.unitMeanText;
    }
  }
  b.components.push_back(errorRepeatability(p, sensitivity));
  // A resolution without its line is half a digit of the stored readings.
  auto resolution = [&](const std::optional<BudgetEntry>& given, const ReadingSpread& stored, const char* name,
                        double c, const std::string& inUnit) {
    // A given resolution R becomes a rectangular half-width of R/2: R = 0.01 gives 0.005 and u ≈
    // 0.0029.
    if (given) return component(name, 'B', Distribution::Rectangular, given->value / 2, c, kInfiniteDof, inUnit);
    // Without a resolution line, the half-digit of the stored readings is used, and the budget
    // records that.
    b.resolutionFromStoredDigits = true;
    return component(name, 'B', Distribution::Rectangular, stored.halfDigit(), c, kInfiniteDof, inUnit);
  };
  b.components.push_back(resolution(budgetFile.referenceResolution, p.referenceReadings, "Reference resolution", 1.0, "°C"));
  // The unit's resolution is in its reading unit and reaches °C through the sensitivity.
  b.components.push_back(resolution(budgetFile.unitResolution, p.unitReadings, "Unit resolution", sensitivity, unit));
  for (const std::optional<BudgetEntry>* e : {&budgetFile.stability, &budgetFile.uniformity})
    if (*e) b.components.push_back(component((*e)->name, 'B', (*e)->distribution, (*e)->value, 1.0, (*e)->dof));
  for (const BudgetEntry& e : budgetFile.others)
    b.components.push_back(component(e.name, 'B', e.distribution, e.value, 1.0, e.dof));
  // The fit residual counts only with a converged fit that has degrees of freedom left.
  if (fitted && fit->degreesOfFreedom > 0)
    b.components.push_back(component("Fit residual", 'A', Distribution::Normal, fit->standardDeviation, 1.0,
                                     fit->degreesOfFreedom));

  double variance = 0;
  for (const BudgetComponent& c : b.components) variance += c.contribution * c.contribution;
  b.combined = std::sqrt(variance);
  b.effectiveDof = EffectiveDegreesOfFreedom(b.components);
  b.coverageDof = CoverageDof(b.effectiveDof);
  // With infinite dof, k is the normal quantile for 0.9545, about 2.
  b.k = CoverageFactor(b.coverageDof);
  b.expanded = b.k * b.combined;
  return b;
}

std::vector<PointBudget> UncertaintyBudgets(const FitPairs& pairs, const BudgetFile& budgetFile, const FitResult* fit) {
  std::vector<PointBudget> out;
  for (std::size_t i = 0; i < pairs.points.size(); ++i)
    if (pairs.points[i].used()) out.push_back(PointUncertainty(pairs, i, budgetFile, fit));
  return out;
}

const PointBudget* LargestExpanded(const std::vector<PointBudget>& budgets) {
  const PointBudget* largest = nullptr;
  // Empty input gives nullptr, and of equal largest values the first is kept. The pointer is into
  // budgets and stays valid while that vector is unchanged.
  for (const PointBudget& b : budgets)
    if (!largest || b.expanded > largest->expanded) largest = &b;
  return largest;
}

}  // namespace vantrel
