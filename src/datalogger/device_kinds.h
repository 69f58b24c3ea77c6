#pragma once
// The device kinds whose channels reach the datalogger's channel table: each registered
// instrument's channel-table rules, and the link receiver's.
#include <span>
#include <string_view>

#include "devices/framework/channel_table_rules.h"

namespace vantrel {

std::span<const DeviceKind> DeviceKinds();
// nullptr for a window class that contributes no rows.
const DeviceKind* FindDeviceKind(std::string_view windowClass);

}  // namespace vantrel
