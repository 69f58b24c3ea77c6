#include "devices/framework/instrument_entry.h"

#include <deque>

namespace vantrel {

namespace {

struct Entries {
  // A deque keeps entries where they are as more are registered: tables built from them hold
  // pointers into it.
  std::deque<InstrumentEntry> entries;
  std::size_t registrations = 0;
};

Entries& entries() {
  static Entries e;
  return e;
}

}  // namespace

void registerInstrument(InstrumentEntry entry) {
  Entries& e = entries();
  // A family registered again brings the same entries: the first stays, so that the names and
  // classes other tables point into stay where they are.
  for (const InstrumentEntry& old : e.entries)
    if (old.name == entry.name) return;
  ++e.registrations;
  e.entries.push_back(std::move(entry));
  InstrumentEntry& added = e.entries.back();
  if (added.channelTable) added.channelTable->windowClass = added.windowClass;
}

std::vector<const InstrumentEntry*> registeredInstruments() {
  std::vector<const InstrumentEntry*> out;
  for (const InstrumentEntry& entry : entries().entries) out.push_back(&entry);
  return out;
}

const InstrumentEntry* findRegisteredInstrument(std::string_view name) {
  for (const InstrumentEntry& entry : entries().entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::size_t instrumentRegistrations() { return entries().registrations; }

}  // namespace vantrel
