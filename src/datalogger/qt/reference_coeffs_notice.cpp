/*
 * Holds the one notifier, built on first use.
 */
#include "datalogger/qt/reference_coeffs_notice.h"

namespace vantrel {

ReferenceCoeffsNotice& ReferenceCoeffsNotice::instance() {
  static ReferenceCoeffsNotice notice;
  return notice;
}

}  // namespace vantrel
