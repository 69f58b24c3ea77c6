#include "datalogger/device_kinds.h"

#include <vector>

#include "devices/framework/instrument_entry.h"

namespace vantrel {

namespace {

// The link receiver is no instrument: its rows are the server's, named as the server sent them.
constexpr DeviceKind kReceiver{.windowClass = "TCorvellReceiverWindow",
                               .tag = "",
                               .marker = MarkerConvention::Never,
                               .label = LabelForm::NameOnly};

// One kind per window class; entries that share a class share its rules.
const std::vector<DeviceKind>& kinds() {
  static TableFromEntries<std::vector<DeviceKind>> table([] {
    std::vector<DeviceKind> list;
    for (const InstrumentEntry* entry : registeredInstruments()) {
      if (!entry->channelTable) continue;
      bool known = false;
      for (const DeviceKind& k : list) known = known || k.windowClass == entry->windowClass;
      if (!known) list.push_back(*entry->channelTable);
    }
    list.push_back(kReceiver);
    return list;
  });
  return table.get();
}

}  // namespace

std::span<const DeviceKind> DeviceKinds() { return kinds(); }

const DeviceKind* FindDeviceKind(std::string_view windowClass) {
  for (const DeviceKind& kind : kinds())
    if (kind.windowClass == windowClass) return &kind;
  return nullptr;
}

}  // namespace vantrel
