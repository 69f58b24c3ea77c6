#include "devices/framework/instrument_entry.h"

#include <deque>

namespace vantrel {

namespace {

struct InUse {
  // Every list put in use stays where it is: the tables built from an earlier one may still hold
  // pointers into it.
  std::deque<std::vector<InstrumentEntry>> lists;
  std::vector<InstrumentEntry>* list = nullptr;
  std::size_t generation = 0;
};

InUse& inUse() {
  static InUse u;
  return u;
}

}  // namespace

std::vector<InstrumentEntry> familyEntries(std::string_view family, std::vector<InstrumentEntry> entries) {
  for (InstrumentEntry& entry : entries) {
    entry.family = std::string(family);
    if (entry.simProfile.empty() && entry.noSimProfileBecause.empty()) entry.simProfile = entry.name;
  }
  return entries;
}

void useInstruments(std::vector<InstrumentEntry> all) {
  std::vector<InstrumentEntry>& kept = inUse().lists.emplace_back(std::move(all));
  // The channel-table rules name their window class by a view into the entry, which stays where
  // it is from here on.
  for (InstrumentEntry& entry : kept)
    if (entry.channelTable) entry.channelTable->windowClass = entry.windowClass;
  inUse().list = &kept;
  ++inUse().generation;
}

std::vector<const InstrumentEntry*> registeredInstruments() {
  std::vector<const InstrumentEntry*> out;
  if (!inUse().list) return out;
  for (const InstrumentEntry& entry : *inUse().list) out.push_back(&entry);
  return out;
}

const InstrumentEntry* findRegisteredInstrument(std::string_view name) {
  if (!inUse().list) return nullptr;
  for (const InstrumentEntry& entry : *inUse().list)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::size_t instrumentListInUse() { return inUse().generation; }

}  // namespace vantrel
