/*
 * Returns the single AppState, built on the first call as a function-local static.
 */
#include "base/app_state.h"

namespace vantrel {

AppState& appState() {
  static AppState state;
  return state;
}

}  // namespace vantrel
