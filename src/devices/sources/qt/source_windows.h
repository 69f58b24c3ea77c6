#pragma once
// The window classes of the temperature sources. Each is the generic device window (with its
// set-point field and "Send") running its source protocol; the names are what the catalogue and
// the interface file refer to.
#include "devices/framework/instrument_registry.h"
#include "devices/framework/qt/device_window.h"

namespace vantrel {

template <const char* WindowClass>
class SourceWindow : public DeviceWindow {
 public:
  SourceWindow(const std::string& catalogueName, const QString& caption, const QString& portName, int deviceNumber,
               QWidget* parent = nullptr)
      : DeviceWindow((*instrumentRegistry().find(WindowClass))(catalogueName), WindowClass, caption, portName,
                     deviceNumber, parent) {}
};

namespace window_class {
inline constexpr char HartWell[] = "THartWellWindow";
inline constexpr char HartFurnace[] = "THartFurnaceWindow";
inline constexpr char Hart7012[] = "THart7012Window";
inline constexpr char HartSurfaceProbe[] = "THartSurfaceProbeWindow";
inline constexpr char JulaboBath[] = "TJulaboBathWindow";
inline constexpr char LaudaBath[] = "TLaudaBathWindow";
inline constexpr char HaakeBath[] = "THaakeBathWindow";
}  // namespace window_class

using THartWellWindow = SourceWindow<window_class::HartWell>;
using THartFurnaceWindow = SourceWindow<window_class::HartFurnace>;
using THart7012Window = SourceWindow<window_class::Hart7012>;
using THartSurfaceProbeWindow = SourceWindow<window_class::HartSurfaceProbe>;
using TJulaboBathWindow = SourceWindow<window_class::JulaboBath>;
using TLaudaBathWindow = SourceWindow<window_class::LaudaBath>;
using THaakeBathWindow = SourceWindow<window_class::HaakeBath>;

}  // namespace vantrel
