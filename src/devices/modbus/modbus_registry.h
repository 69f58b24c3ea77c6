#pragma once
namespace vantrel {
// Registers every Modbus and EI-Bisynch window class (controllers, baths, blocks) with the
// instrument registry.
void registerModbus();
}  // namespace vantrel
