#include "devices/bridges/f150.h"

namespace vantrel {

const Php601Model& f150Model() {
  // Goes straight from "System:Remote" to the first reading 500 ms later; readings up to 11
  // characters; "A1".."A4" / "B1".."B4" when an expansion is fitted.
  static const Php601Model m{"ASL F150 Precision Thermometer", false, 500, 11, 11, true, true};
  return m;
}

}  // namespace vantrel
