#pragma once

namespace vantrel {

// Registers the resistance bridges (Olvex, Dravik and their switchbox variants) and the F-series
// thermometers (F150, F200, F250) with the instrument registry.
void registerBridges();

}  // namespace vantrel
