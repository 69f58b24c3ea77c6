#pragma once
// The window classes of the precision readouts: the generic device window running the protocol
// registered under each class name.
#include "devices/thermometers/qt/thermometer_windows.h"

namespace vantrel {

namespace window_class {
inline constexpr char Cropico3001[] = "TCropico3001Window";
inline constexpr char Tempmaster[] = "TTempmasterWindow";
inline constexpr char LabCalPlus[] = "TLabCalPlusWindow";
inline constexpr char RT31[] = "TRT31Window";
inline constexpr char AccuTemp2[] = "TAccuTemp2Window";
}  // namespace window_class

using TCropico3001Window = ThermometerWindow<window_class::Cropico3001>;
using TTempmasterWindow = ThermometerWindow<window_class::Tempmaster>;
using TLabCalPlusWindow = ThermometerWindow<window_class::LabCalPlus>;
using TRT31Window = ThermometerWindow<window_class::RT31>;
using TAccuTemp2Window = ThermometerWindow<window_class::AccuTemp2>;

}  // namespace vantrel
