#pragma once
namespace vantrel {
// Registers the dry-block calibrator, pressure controller and Kestra window classes with the
// instrument registry.
void registerCalibrators();
}  // namespace vantrel
