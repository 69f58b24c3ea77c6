/*
 * Keeps one process-wide map from window class name to instrument factory. Families fill it
 * through add(). Callers look factories up with find() or list the registered classes, sorted by
 * name, with windowClasses().
 */
#include "devices/framework/instrument_registry.h"

namespace vantrel {

void InstrumentRegistry::add(std::string windowClass, InstrumentFactory factory) {
  // Adding a class a second time replaces its earlier factory.
  factories_[std::move(windowClass)] = std::move(factory);
}

const InstrumentFactory* InstrumentRegistry::find(const std::string& windowClass) const {
  auto it = factories_.find(windowClass);
  return it == factories_.end() ? nullptr : &it->second;
}

std::vector<std::string> InstrumentRegistry::windowClasses() const {
  std::vector<std::string> names;
  for (const auto& [name, f] : factories_) names.push_back(name);
  return names;
}

InstrumentRegistry& instrumentRegistry() {
  static InstrumentRegistry registry;
  return registry;
}

}  // namespace vantrel
