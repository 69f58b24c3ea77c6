#include "link/serving_devices.h"

#include <algorithm>
#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

namespace {

struct Serving {
  std::vector<std::string_view> captions;  // by option slot
  std::vector<ServingDevice> devices;      // one per window class
};

// Read from the entries in use; entries that share a window class (or an option) share it.
const Serving& serving() {
  static TableFromEntries<Serving> table([] {
    Serving s;
    for (const InstrumentEntry* entry : registeredInstruments()) {
      if (!entry->link) continue;
      const auto slot = static_cast<std::size_t>(std::max(entry->link->option, 0));
      if (s.captions.size() <= slot) s.captions.resize(slot + 1);
      if (s.captions[slot].empty()) s.captions[slot] = entry->link->caption;
      const bool known = std::any_of(s.devices.begin(), s.devices.end(),
                                     [&](const ServingDevice& d) { return d.windowClass == entry->windowClass; });
      if (!known) s.devices.push_back({entry->windowClass, entry->link->option});
    }
    return s;
  });
  return table.get();
}

}  // namespace

std::span<const std::string_view> ServingOptionCaptions() { return serving().captions; }
std::span<const ServingDevice> ServingDevices() { return serving().devices; }

int ServingOption(std::string_view windowClass) {
  for (const ServingDevice& d : serving().devices)
    if (d.windowClass == windowClass) return d.option;
  return -1;
}

}  // namespace vantrel
