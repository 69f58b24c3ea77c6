#pragma once
// Maps a device window class name ("TDostmann600Window") to the factory of its instrument
// protocol. Each instrument family registers its classes through an explicit function (no static
// initialisers, which static libraries would drop).
#include <map>
#include <string>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

class InstrumentRegistry {
 public:
  void add(std::string windowClass, InstrumentFactory factory);
  // nullptr when the class is unknown.
  const InstrumentFactory* find(const std::string& windowClass) const;
  std::vector<std::string> windowClasses() const;

 private:
  std::map<std::string, InstrumentFactory> factories_;
};

InstrumentRegistry& instrumentRegistry();

}  // namespace vantrel
