#pragma once
namespace vantrel {
// Registers the precision readouts' window classes (Cropico 3001, Tempmaster, Labcal Plus,
// RT-31, Accu-Temp II) with the instrument registry.
void registerReadouts();
}  // namespace vantrel
