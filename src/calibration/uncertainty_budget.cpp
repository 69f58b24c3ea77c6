#include "calibration/uncertainty_budget.h"

namespace vantrel {

std::string_view DistributionName(Distribution) { return {}; }
double DistributionDivisor(Distribution) { return 1; }
BudgetSpecLoad ParseBudgetFile(std::string_view, std::string_view) { return {}; }
BudgetSpecLoad LoadBudgetFile(const std::string&) { return {}; }
double EffectiveDegreesOfFreedom(const std::vector<BudgetComponent>&) { return kInfiniteDof; }
PointBudget PointUncertainty(const FitPairs&, std::size_t, const BudgetSpec&, const FitResult*) { return {}; }
std::vector<PointBudget> UncertaintyBudgets(const FitPairs&, const BudgetSpec&, const FitResult*) { return {}; }
const PointBudget* LargestExpanded(const std::vector<PointBudget>&) { return nullptr; }

}  // namespace vantrel
