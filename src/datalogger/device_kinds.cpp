#include "datalogger/device_kinds.h"

namespace vantrel {

namespace {

using M = MarkerConvention;
using L = LabelForm;

constexpr std::array<std::string_view, 3> kProc{"Proc", "", ""};
constexpr std::array<std::string_view, 3> kProcIndicator{"Proc", "Indicator", ""};
constexpr std::array<std::string_view, 3> kAllRows{"", "", ""};

// Tags are literal, blanks included.
constexpr DeviceKind kKinds[] = {
    // Temperature sources: "Proc" rows may be reference, "Setpoint" rows are set-point rows.
    {"TTecal700Window", " Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TTechneBlockWindow", " Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TLaudaBathWindow", " Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"THaakeBathWindow", " Bath  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TJulaboBathWindow", " Bath  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TRCKFB900Window", " FB900  ", kProc, true, true, M::RowOrStarWhenNotInteger,
     L::NumberTagNamePort},
    {"TJofraCTCWindow", " Block  ", kProc, true, true, M::RowOrStarWhenNotInteger,
     L::NumberTagNamePort},
    {"TASLBxxxWindow", " ASL Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TBrenlowBathWindow", " Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TBrenlowAdvancedWindow", " ABlock  ", {"Proc", "Chan", ""}, true, true, M::Row,
     L::NumberTagName},
    {"TKestraWindow", " Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TMensorCPC3000Window", " Block  ", {"MChannelA", "", ""}, true, true, M::Row,
     L::NumberTagNamePort},
    // FFi2 marks its "Setpoint" rows but takes no set-points.
    {"TTalvickWindow", " FFi2 ", kProc, true, false, M::Row, L::NumberTagNamePort},
    {"TEurotherm2000Window", " Eurothm ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TAccuthermFTBWindow", " Accuthm ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TDruckDBCWindow", " Block  ", kProc, true, true, M::Row, L::NumberTagNamePort},
    {"TBrenlowBathWindowS", " Block  ", kProcIndicator, true, true, M::Row, L::NumberTagNamePort},
    {"TBrenlowLiquidBathWindow", " Bath  ", kProcIndicator, true, true, M::Row,
     L::NumberTagNamePort},
    {"THartSurfaceProbeWindow", " Block  ", kProcIndicator, true, true, M::Row,
     L::NumberTagNamePort},
    {"THartWellWindow", " Block  ", {"Proc", "Indicator", "Ref Sens"}, true, true, M::Row,
     L::NumberTagNamePort},
    {"THart7012Window", " Block  ", kProcIndicator, true, true, M::Row, L::NumberTagNamePort},
    {"THartFurnaceWindow", " Block  ", kProcIndicator, true, true, M::Row, L::NumberTagNamePort},
    // Thermometers and readouts: every row may be reference, none set-point.
    {"THART1529Window", " HART 1529  ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"THART1520Window", " HART 1529  ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"TF200Window", " F200  ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"TF250Window", " F250  ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"TF150Window", " F150  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TPHP601Window", " PHP 601  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TBlackStackWindow", " Hart 1560  ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"TSuperDAQWindow", " Fluke 1586  ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"TFlukeSTIKWindow", " Fluke 1551A ", kAllRows, false, false, M::Row, L::NumberTagNamePort},
    {"TCropico3001Window", " Cropico 3001  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TAccuTemp2Window", " Accu-Temp ll  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TOlvexWindow", "Olvex  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TOlvexSBWindow", "Olvex  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TDravikSBWindow", "Dravik  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TDravikWindow", "Dravik  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TCorvellReceiverWindow", "", kAllRows, false, false, M::Never, L::NameOnly},
    {"TPrema3040Window", " Prema 3040  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TJofraDTIWindow", " DTI-1000  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TRT32Window", " RT-32  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TRT52Window", " RT-52  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TMartel3001Window", " M3001  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TRT37Window", " RT-37  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TRT31Window", " RT-31  ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TRT40Window", " RT 40 ", kAllRows, false, false, M::IndexPlusOne, L::NumberTagNamePort},
    {"TTempmasterWindow", " Tempmaster  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TLabCalPlusWindow", " Labcal  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TDostmann600Window", " Dost 600  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TDostmann4200Window", " Dostm 4200  ", kAllRows, false, false, M::IndexPlusOne,
     L::NumberTagNamePort},
    {"TDostmannDMM1000Window", " Dostm 1000  ", kAllRows, false, false, M::Row,
     L::NumberTagNamePort},
    {"TAnville415Window", " 415  ", kAllRows, false, false, M::AlwaysStar, L::NumberTagNamePort},
};

}  // namespace

std::span<const DeviceKind> DeviceKinds() { return kKinds; }

const DeviceKind* FindDeviceKind(std::string_view windowClass) {
  for (const DeviceKind& kind : kKinds)
    if (kind.windowClass == windowClass) return &kind;
  return nullptr;
}

}  // namespace vantrel
