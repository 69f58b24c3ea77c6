#pragma once
// The device windows that can feed the link, and the transmitter's "Transmitting Device"
// options they select, as the instruments' entries declare them; options are numbered by their slot.
#include <span>
#include <string_view>

namespace vantrel {

struct ServingDevice {
  std::string_view windowClass;
  int option;  // slot in ServingOptionCaptions()
};

// The option captions in slot order.
std::span<const std::string_view> ServingOptionCaptions();
// The window classes with an "I am the server" box.
std::span<const ServingDevice> ServingDevices();
// Slot of the option `windowClass` selects, or -1 when that window does not feed the link.
int ServingOption(std::string_view windowClass);

}  // namespace vantrel
