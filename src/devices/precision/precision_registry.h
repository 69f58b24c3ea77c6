#pragma once
namespace vantrel {
// Registers the precision thermometers and the switchbox window classes with the instrument
// registry.
void registerPrecision();
}  // namespace vantrel
