/*
 * Binds each window class name to the generic device window: the constructor looks the name up in
 * the instrument registry, calls the factory found there with the catalogue name, and hands the
 * new instrument and the same name to DeviceWindow. The names are `inline constexpr` char arrays
 * because a non-type template parameter of type `const char*` needs an object with linkage, and
 * each array yields its own window type.
 */
#pragma once
// The window classes of the thermometers and readouts. Each is the generic device window running
// its instrument protocol; the names are what the catalogue and the interface file refer to.
#include "devices/framework/instrument_registry.h"
#include "devices/framework/qt/device_window.h"

namespace vantrel {

// A device window bound to the protocol registered under `WindowClass`.
template <const char* WindowClass>
class ThermometerWindow : public DeviceWindow {
 public:
  // The registry must hold a protocol under `WindowClass`, since the result of `find` is
  // dereferenced directly.
  ThermometerWindow(const std::string& catalogueName, const QString& caption, const QString& portName,
                    int deviceNumber, QWidget* parent = nullptr)
      : DeviceWindow((*instrumentRegistry().find(WindowClass))(catalogueName), WindowClass, caption, portName,
                     deviceNumber, parent) {}
};

namespace window_class {
// These texts are both the registry key and the class name the window reports, so renaming one
// changes what the registry is searched for.
inline constexpr char Dostmann600[] = "TDostmann600Window";
inline constexpr char RT40[] = "TRT40Window";
inline constexpr char Dostmann4200[] = "TDostmann4200Window";
inline constexpr char DostmannDMM1000[] = "TDostmannDMM1000Window";
inline constexpr char Anville415[] = "TAnville415Window";
inline constexpr char Prema3040[] = "TPrema3040Window";
inline constexpr char PHP601[] = "TPHP601Window";
inline constexpr char JofraDTI[] = "TJofraDTIWindow";
inline constexpr char HART1520[] = "THART1520Window";
inline constexpr char HART1529[] = "THART1529Window";
inline constexpr char SuperDAQ[] = "TSuperDAQWindow";
inline constexpr char BlackStack[] = "TBlackStackWindow";
inline constexpr char FlukeSTIK[] = "TFlukeSTIKWindow";
}  // namespace window_class

using TDostmann600Window = ThermometerWindow<window_class::Dostmann600>;
using TRT40Window = ThermometerWindow<window_class::RT40>;
using TDostmann4200Window = ThermometerWindow<window_class::Dostmann4200>;
using TDostmannDMM1000Window = ThermometerWindow<window_class::DostmannDMM1000>;
using TAnville415Window = ThermometerWindow<window_class::Anville415>;
using TPrema3040Window = ThermometerWindow<window_class::Prema3040>;
using TPHP601Window = ThermometerWindow<window_class::PHP601>;
using TJofraDTIWindow = ThermometerWindow<window_class::JofraDTI>;
using THART1520Window = ThermometerWindow<window_class::HART1520>;
using THART1529Window = ThermometerWindow<window_class::HART1529>;
using TSuperDAQWindow = ThermometerWindow<window_class::SuperDAQ>;
using TBlackStackWindow = ThermometerWindow<window_class::BlackStack>;
using TFlukeSTIKWindow = ThermometerWindow<window_class::FlukeSTIK>;

}  // namespace vantrel
