#pragma once
namespace vantrel {
// Registers every thermometer and readout window class with the instrument registry.
void registerThermometers();
}  // namespace vantrel
