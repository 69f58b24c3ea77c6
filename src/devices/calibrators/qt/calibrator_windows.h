#pragma once
// The window classes of the dry-block calibrators, the pressure controller and the Kestra: the
// source window (set-point field and "Send") running each protocol.
#include "devices/sources/qt/source_windows.h"

namespace vantrel {

namespace window_class {
inline constexpr char TechneBlock[] = "TTechneBlockWindow";
inline constexpr char Tecal700[] = "TTecal700Window";
inline constexpr char JofraCTC[] = "TJofraCTCWindow";
inline constexpr char ASLBxxx[] = "TASLBxxxWindow";
inline constexpr char DruckDBC[] = "TDruckDBCWindow";
inline constexpr char MensorCPC3000[] = "TMensorCPC3000Window";
inline constexpr char Kestra[] = "TKestraWindow";
}  // namespace window_class

using TTechneBlockWindow = SourceWindow<window_class::TechneBlock>;
using TTecal700Window = SourceWindow<window_class::Tecal700>;
using TJofraCTCWindow = SourceWindow<window_class::JofraCTC>;
using TASLBxxxWindow = SourceWindow<window_class::ASLBxxx>;
using TDruckDBCWindow = SourceWindow<window_class::DruckDBC>;
using TMensorCPC3000Window = SourceWindow<window_class::MensorCPC3000>;
using TKestraWindow = SourceWindow<window_class::Kestra>;

}  // namespace vantrel
