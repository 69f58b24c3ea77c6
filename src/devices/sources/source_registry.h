#pragma once
namespace vantrel {
// Registers every temperature-source window class with the instrument registry.
void registerSources();
}  // namespace vantrel
