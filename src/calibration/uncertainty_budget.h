#pragma once
// The uncertainty of each test point, evaluated as the Guide to the Expression of Uncertainty in
// Measurement does: standard uncertainties of the components, each with its sensitivity
// coefficient and degrees of freedom, combined as the root sum of squares; the effective degrees
// of freedom by Welch–Satterthwaite; k from Student's t at 95.45 %; U = k·u.
//
// The budget file ("budget file" below) holds what the run cannot know, one component a line:
//   # a comment; blank lines are ignored
//   reference FROM TO U K [DOF]        the reference standard's certificate: expanded uncertainty
//                                      U (°C) with its coverage factor K for FROM ... TO °C; one
//                                      line per range; DOF defaults to infinity
//   stability A [DISTRIBUTION]         the source's stability, half-width A in °C
//   uniformity A [DISTRIBUTION]        the source's uniformity, half-width A in °C
//   component NAME A DISTRIBUTION [DOF]  any other contribution in °C, NAME without blanks
//   resolution reference R             the reference's last digit in °C
//   resolution unit R                  the unit's last digit in its own unit (°C, ohms, mV)
//   certificate TEXT                   the reference standard's certificate: its number and who
//                                      issued it (the certificate's traceability statement)
// DISTRIBUTION is rectangular (the default), triangular, u-shaped or normal (A is then the
// standard uncertainty itself). Numbers take "." as decimal point. Degrees of freedom are 1 or
// more. A line that does not read is refused by its line number and nothing of the file is used;
// so is a file without a "reference" line, since a budget without the reference standard leaves
// out what is usually its largest part.
//
// A resolution R enters as a rectangle of half-width R/2 (u = R/(2·√3)). Without a resolution
// line it is taken from the digits the readings were stored with, which may be more than the
// instrument shows; the certificate then says so.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/coefficient_fit.h"
#include "calibration/fit_pairs.h"

namespace vantrel {

inline constexpr double kInfiniteDof = std::numeric_limits<double>::infinity();

enum class Distribution { Normal, Rectangular, Triangular, UShaped };
// "normal", "rectangular", "triangular", "u-shaped".
std::string_view DistributionName(Distribution d);
// The divisor that turns the half-width into a standard uncertainty (1 for normal).
double DistributionDivisor(Distribution d);

struct ReferenceRange {
  double fromC = 0, toC = 0;   // the certificate's range, both ends included
  double expanded = 0;         // U, °C
  double k = 2;
  double dof = kInfiniteDof;
  int line = 0;
};

struct BudgetEntry {
  std::string name;
  double value = 0;            // half-width (or standard uncertainty for normal), °C
  Distribution distribution = Distribution::Rectangular;
  double dof = kInfiniteDof;
  int line = 0;
};

struct BudgetFile {
  std::vector<ReferenceRange> reference;
  std::optional<BudgetEntry> stability;
  std::optional<BudgetEntry> uniformity;
  std::vector<BudgetEntry> others;
  std::optional<BudgetEntry> referenceResolution;  // value: the last digit R, °C
  std::optional<BudgetEntry> unitResolution;       // value: the last digit R, in the unit's unit
  std::string referenceCertificate;                // "certificate" line: number and issuer
};

struct BudgetSpecLoad {
  bool ok = false;
  bool readable = false;       // the file could be read (a refusal is then about its content)
  BudgetFile budgetFile;
  int line = 0;                // the refused line (from 1), 0 when the file could not be read
  std::string message;         // "budget.txt line 3: ..." when refused
};

// Reads a budget file's text; `name` prefixes the messages.
BudgetSpecLoad ParseBudgetFile(std::string_view text, std::string_view name = "budget file");
BudgetSpecLoad LoadBudgetFile(const std::string& path);

struct BudgetComponent {
  std::string name;            // "Reference standard", "Unit repeatability", ...
  char type = 'B';             // 'A' from the readings, 'B' otherwise
  Distribution distribution = Distribution::Normal;
  double value = 0;            // what was given or measured: U, s, half-width ... (input units)
  double standardUncertainty = 0;  // u(x_i), in the input's units
  double sensitivity = 1;      // c_i, °C per input unit
  double contribution = 0;     // |c_i|·u(x_i), °C
  double dof = kInfiniteDof;
  std::string unit = "°C";     // the input's unit ("°C", "Ω", "mV")
};

struct PointBudget {
  std::size_t point = 0;       // index in FitPairs::points
  std::size_t record = 0;      // the record's place in the file ("point k" is record + 1)
  double temperature = 0;      // the reference temperature, °C
  std::vector<BudgetComponent> components;
  double combined = 0;         // u_c, °C
  double effectiveDof = kInfiniteDof;  // by Welch–Satterthwaite, as computed
  double coverageDof = kInfiniteDof;   // CoverageDof(effectiveDof): what k is taken at
  bool resolutionFromStoredDigits = false;  // a resolution came from the stored digits
  double k = 2;
  double expanded = 0;         // U = k·u_c, °C
  std::string problem;         // e.g. no reference range holds the temperature; empty when none
};

// Welch–Satterthwaite: u_c⁴ / Σ (c_i·u_i)⁴ / ν_i over the components (infinity when every ν_i is,
// or when u_c is 0).
double EffectiveDegreesOfFreedom(const std::vector<BudgetComponent>& components);
// The degrees of freedom k is taken at: ν_eff truncated to the next lower whole number (GUM
// G.4.1), and infinity beyond kNormalCoverageDof, where k differs from the normal one's by less
// than 1e-6 (the certificate prints it "∞").
inline constexpr double kNormalCoverageDof = 1e6;
double CoverageDof(double effectiveDof);

// The budget of one used point. `fit` (may be null) adds the fit's residual; a fit that converts
// the unit's readings (ohms, millivolts) gives their sensitivity, otherwise it is 1.
//
// The repeatability is that of the error: the experimental standard deviation of the mean of the
// per-scan differences (unit - reference, the unit's reading turned into °C by the sensitivity),
// with n - 1 degrees of freedom. The reference and the unit were read in the same bath at the
// same scans, so the bath's own movement cancels in the difference instead of being counted in
// both (it has its place as the source's stability).
PointBudget PointUncertainty(const FitPairs& pairs, std::size_t point, const BudgetFile& budgetFile, const FitResult* fit);
// One budget per used point, in file order.
std::vector<PointBudget> UncertaintyBudgets(const FitPairs& pairs, const BudgetFile& budgetFile, const FitResult* fit);
// The budget with the largest U (nullptr for none).
const PointBudget* LargestExpanded(const std::vector<PointBudget>& budgets);

}  // namespace vantrel
