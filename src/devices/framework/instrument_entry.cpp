#include "devices/framework/instrument_entry.h"

#include <deque>

namespace vantrel {

namespace {

// A deque keeps entries where they are as more are registered: tables built from them hold
// pointers into it.
std::deque<InstrumentEntry>& entries() {
  static std::deque<InstrumentEntry> e;
  return e;
}

}  // namespace

void registerInstrument(InstrumentEntry entry) {
  // A family registered again brings the same entries: the first stays, so that the names and
  // classes other tables point into stay where they are.
  if (findRegisteredInstrument(entry.name)) return;
  InstrumentEntry& added = entries().emplace_back(std::move(entry));
  if (added.channelTable) added.channelTable->windowClass = added.windowClass;
}

std::vector<const InstrumentEntry*> registeredInstruments() {
  std::vector<const InstrumentEntry*> out;
  for (const InstrumentEntry& entry : entries()) out.push_back(&entry);
  return out;
}

const InstrumentEntry* findRegisteredInstrument(std::string_view name) {
  for (const InstrumentEntry& entry : entries())
    if (entry.name == name) return &entry;
  return nullptr;
}

// Entries are only ever added, so their count tells whether any were registered since.
std::size_t instrumentRegistrations() { return entries().size(); }

}  // namespace vantrel
