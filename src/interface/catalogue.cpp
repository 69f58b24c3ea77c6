#include "interface/catalogue.h"

#include "base/text_tables.h"

namespace vantrel {

std::string GridRowName::resolved() const {
  return propertyCaption >= 0 ? PropertyCaption(propertyCaption) : text;
}

namespace {

using K = DeviceKind;
using P = Placement;

// Header row only; rows and names come from the window's own design.
WindowSetUp H() { return WindowSetUp{}; }

// Set-point providers: "Setpoint" and "Proc Var" rows under the header.
WindowSetUp S() {
  WindowSetUp s;
  s.gridRows = 3;
  s.rowNames = {{32, ""}, {31, ""}};
  return s;
}

WindowSetUp rows(int gridRows, std::vector<std::string> names = {}) {
  WindowSetUp s;
  s.gridRows = gridRows;
  for (auto& n : names) s.rowNames.push_back({-1, std::move(n)});
  return s;
}

WindowSetUp switchboxWindow() {
  WindowSetUp s;
  s.header = false;
  s.startAndTest = true;
  return s;
}

WindowSetUp noWindow() {
  WindowSetUp s;
  s.header = false;
  return s;
}

WindowSetUp videoWindow() {
  WindowSetUp s;
  s.header = false;
  return s;
}

WindowSetUp nBlock() {
  WindowSetUp s = S();
  s.gridRows = 4;
  s.rowNames.push_back({33, ""});
  return s;
}

WindowSetUp f200(int channels) {
  std::vector<std::string> names;
  for (int i = 1; i <= channels; ++i) names.push_back("Channel " + std::to_string(i));
  WindowSetUp s = rows(channels + 1, names);
  s.selected = {std::to_string(channels) + " Channel"};
  s.shownControls = {"probe group"};
  return s;
}

WindowSetUp f250() {
  WindowSetUp s = rows(3);
  s.selected = {"Single F250 - No Switchboxes"};
  s.f250ChannelNodes = true;
  return s;
}

WindowSetUp anville(std::string model, std::string family, int channels) {
  WindowSetUp s = rows(channels + 1);
  s.modelText = std::move(model);
  s.selected = {std::move(family), std::to_string(channels)};
  return s;
}

WindowSetUp well9142() {
  WindowSetUp s = rows(5, {"Setpoint", "Proc Var", "Ref Sens", "Ext Input"});
  s.shownControls = {"User Channels"};
  s.selected = {"Reference Probe (P model)"};
  return s;
}

WindowSetUp techneH() {
  WindowSetUp s = S();
  s.selected = {"H-Series"};
  return s;
}

std::vector<CatalogueEntry> buildCatalogue() {
  return {
      {"Brenlow M-Block", "Brenlow", "Brenlow Calibration M-Blocks", "Calibration Block", true, "TBrenlowBathWindow", K::Source, P::ComPort, S()},
      {"Brenlow N-Block", "Brenlow", "Brenlow Calibration N-Blocks", "Calibration Block", true, "TBrenlowBathWindowS", K::Source, P::ComPort, nBlock()},
      {"Brenlow Advanced", "Brenlow", "Brenlow Advanced Block", "Brenlow Advanced", true, "TBrenlowAdvancedWindow", K::Source, P::Ethernet, S()},
      {"Brenlow Liquid Bath", "Brenlow", "Brenlow Calibration Bath", "Calibration Bath", true, "TBrenlowLiquidBathWindow", K::Source, P::ComPort, S()},
      {"Brenlow Kestra", "Brenlow", "Kestra", "Brenlow Kestra", true, "TKestraWindow", K::Source, P::AnyPort, S()},
      {"Brenlow Olvex", "Brenlow", "Olvex", "Brenlow Olvex Precision Thermometer", true, "TOlvexWindow", K::Thermometer, P::ComPort, H()},
      {"Brenlow Dravik-MS", "Brenlow", "Dravik", "Brenlow Dravik Precision Thermometer", true, "TDravikWindow", K::Thermometer, P::ComPort, H()},
      {"Brenlow Dravik-SB", "Brenlow", "Dravik SB", "Brenlow Dravik Precision Thermometer", false, "TDravikSBWindow", K::Thermometer, P::ComPort, H()},
      {"Brenlow RT-52", "Brenlow", "RT-52", "RT-52 Thermometer", true, "TRT52Window", K::Thermometer, P::AnyPort, H()},
      {"Brenlow RT-37", "Brenlow", "RT-37", "RT-37 Thermometer", true, "TRT37Window", K::Thermometer, P::ComPort, H()},
      {"Brenlow RT-31", "Brenlow", "RT-31", "Brenlow RT-31", true, "TRT31Window", K::Thermometer, P::AnyPort, H()},
      {"Brenlow RT-32", "Brenlow", "RT-32", "RT-32 Bridge", true, "TRT32Window", K::Thermometer, P::ComPort, H()},
      {"Brenlow RT -40", "Brenlow", "RT-40", "Brenlow RT-40", true, "TRT40Window", K::Thermometer, P::ComPort, H()},
      {"Brenlow Olvex-SB", "Brenlow", "Olvex + S'Boxes", "Brenlow Olvex Precision Thermometer", false, "TOlvexSBWindow", K::Thermometer, P::ComPort, H()},
      {"Brenlow PRT Switch", "Brenlow", "      Brenlow                  PRT          Switch", "PRT Switch", false, "TSwitchboxWindow", K::Switchbox, P::ComPort, switchboxWindow()},
      {"Brenlow TC Switch", "Brenlow", "      Brenlow Thermocouple Switch", "PRT Switch", false, "TTCSwitchboxWindow", K::Switchbox, P::ComPort, switchboxWindow()},
      {"ASL F200 2-Chan", "ASL", "F200-2", "F200 2-Channel", true, "TF200Window", K::Thermometer, P::ComPort, f200(2)},
      {"ASL F200 8-Chan", "ASL", "F200-8", "F200 8-Channel", true, "TF200Window", K::Thermometer, P::ComPort, f200(8)},
      {"ASL F250 Precision Thermometer", "ASL", "F250", "F250 Precision Thermometer", true, "TF250Window", K::Thermometer, P::ComPort, f250()},
      {"ASL SB250 8 Chan Switchbox", "ASL", "SB250-8", "8 channel F250 switchbox", true, "", K::Switchbox, P::F250Channel, noWindow()},
      {"ASL SB250 16 Chan Switchbox", "ASL", "SB250-16", "16 channel F250 switchbox", true, "", K::Switchbox, P::F250Channel, noWindow()},
      {"ASL F150 Precision Thermometer", "ASL", "F150", "F150 Precision Thermometer", true, "TF150Window", K::Thermometer, P::ComPort, H()},
      {"ASL Bxxx Block", "ASL", "ASL Bxxx Calibration Block", "Calibration Block", true, "TASLBxxxWindow", K::Source, P::ComPort, S()},
      {"Anville 415", "Anville", "415", "415 Datalogger", false, "TAnville415Window", K::Thermometer, P::ComPort, anville("Anville 415", "4x5", 8)},
      {"Anville 425", "Anville", "425", "425 Datalogger", false, "TAnville415Window", K::Thermometer, P::ComPort, anville("Anville 425", "4x5", 16)},
      {"Anville 410", "Anville", "410", "410 Datalogger", false, "TAnville415Window", K::Thermometer, P::ComPort, anville("Anville 410", "4x0", 8)},
      {"Anville 420", "Anville", "420", "420 Datalogger", false, "TAnville415Window", K::Thermometer, P::ComPort, anville("Anville 420", "4x0", 16)},
      {"Labfacility Tempmaster", "Labfacility", "Tempmaster Digital Thermometer", "Tempmaster Digital Thermometer", true, "TTempmasterWindow", K::Thermometer, P::ComPort, H()},
      {"Labcal Plus", "Labfacility", "Labcal Plus Digital Thermometer", "Labcal Plus Digital Thermometer", true, "TLabCalPlusWindow", K::Thermometer, P::ComPort, H()},
      {"Hart Dry-Well Calibrator", "Fluke Calibration", "  Hart Dry-Well", "HART Dry-Well", false, "THartWellWindow", K::Source, P::ComPort, S()},
      {"Hart Furnace", "Fluke Calibration", " Hart Furnace", "HART Furnace", false, "THartFurnaceWindow", K::Source, P::AnyPort, S()},
      {"Fluke 9142P Well", "Fluke Calibration", "9142P Well", "Fluke 9142P Metrology Well", false, "THartWellWindow", K::Source, P::AnyPort, well9142()},
      {"Hart 1529 Chub", "Fluke Calibration", "1529 Chub E-4", "HART 1529", false, "THART1529Window", K::Thermometer, P::AnyPort, rows(5)},
      {"Hart Black Stack", "Fluke Calibration", "Black Stack", "Hart Black Stack", false, "TBlackStackWindow", K::Thermometer, P::AnyPort, rows(3, {"Ch 1", "Ch 2"})},
      {"Hart Surface Probe Calibrator", "Fluke Calibration", "Hart Surface Probe Calibrator", "Hart Surface Calibrator", false, "THartSurfaceProbeWindow", K::Source, P::ComPort, S()},
      {"Hart 1502 Readout", "Fluke Calibration", "1502 Readout", "Hart 1502 Readout", false, "THART1520Window", K::Thermometer, P::AnyPort, rows(2)},
      {"Hart 7012 Calibration Bath", "Fluke Calibration", "Hart Calibration Bath", "Hart 7012 Calibration Bath", false, "THart7012Window", K::Source, P::AnyPort, S()},
      {"Fluke Compact Bath", "Fluke Calibration", "Fluke Compact Bath", "Fluke Compact Bath", false, "THartWellWindow", K::Source, P::AnyPort, S()},
      {"Fluke Micro Bath", "Fluke Calibration", "Fluke Micro Bath", "Fluke Micro Bath", false, "THartWellWindow", K::Source, P::AnyPort, S()},
      {"1586A Super-DAQ", "Fluke Calibration", "1586A Super-DAQ", "Fluke 1586A Super-DAQ", false, "TSuperDAQWindow", K::Thermometer, P::AnyPort, rows(3, {"Ch 1", "Ch 2"})},
      {"Fluke 1551A STIK", "Fluke Calibration", "FLUKE 1551A STIK", "Fluke 1551A STIK", false, "TFlukeSTIKWindow", K::Thermometer, P::AnyPort, H()},
      {"Julabo Calibration Bath", "Julabo", "Julabo Calibration Bath", "Julabo Calibration Bath", false, "TJulaboBathWindow", K::Source, P::ComPort, S()},
      {"Tevra Video Link", "Webcam", "Tevra Video Link", "Tevra Video Link", true, "TVideoWindow", K::Video, P::WebcamVideo, videoWindow()},
      {"Jofra ETC/CTC/ITC Calibration Block", "Jofra", "Jofra ETC/CTC/ITC Calibration Block", "Jofra Calibration Block", false, "TJofraCTCWindow", K::Source, P::ComPort, S()},
      {"Jofra DTI-1000", "Jofra", "Jofra DTI-1000 Reference Thermometer", "DTI-1000 Reference Thermometer", false, "TJofraDTIWindow", K::Thermometer, P::ComPort, rows(3, {"Ch A", "Ch B"})},
      {"Cropico 3001", "Cropico", "Cropico 3001 Precision Thermometer", "Cropico Series 3000 Thermometer", true, "TCropico3001Window", K::Thermometer, P::ComPort, H()},
      {"Techne Block", "Techne", "Techne Calibration Block", "Techne Calibration Block", false, "TTechneBlockWindow", K::Source, P::ComPort, S()},
      {"Techne H-Block", "Techne", "Techne H-Series Calibration Block", "Techne H-Series Calibration Block", false, "TTechneBlockWindow", K::Source, P::ComPort, techneH()},
      {"Techne Tecal-F", "Techne", "Techne F-Series Calibration Block", "Techne F-Series Calibration Block", false, "TTechneBlockWindow", K::Source, P::ComPort, S()},
      {"Techne TU20xx", "Techne", "Techne TU20xx Thermoregulator", "Techne TU20xx Thermoregulator", false, "TTechneBlockWindow", K::Source, P::ComPort, S()},
      {"Techne Accu-Temp ll", "Techne", "Tecal Accu-Temp ll", "Tecal Accu-Temp ll", false, "TAccuTemp2Window", K::Thermometer, P::ComPort, H()},
      {"Techne Tecal 700", "Techne", "Tecal 700 Calibration Block", "Tecal 700 Calibration Block", false, "TTecal700Window", K::Source, P::AnyPort, S()},
      {"Dostmann 600", "Dostmann", "P600 Series", "Series 600 Thermometer", false, "TDostmann600Window", K::Thermometer, P::ComPort, H()},
      {"Dostmann ATP4200", "Dostmann", "Dostmann ATP4200", "ATP4200 Precision Thermometer", false, "TDostmann4200Window", K::Thermometer, P::ComPort, H()},
      {"Dostmann DDM1000", "Dostmann", "Dostmann DDM1000", "Dostmann DDM1000 Precision Thermometer", false, "TDostmannDMM1000Window", K::Thermometer, P::ComPort, H()},
      {"Druck DBC Calibration Block", "Druck", "DBC Series Dry Block Calibrator", "DBC Series Dry Block Calibrator", false, "TDruckDBCWindow", K::Source, P::ComPort, S()},
      {"Accurate Thermal FTB", "Accu Thermal", "FTBxxx", "Fluidized Temperature Bath", true, "TAccuthermFTBWindow", K::Source, P::AnyPort, S()},
      {"RKC-FB900", "RKC - FB900", "FB-900", "FB 900 Controller", false, "TRCKFB900Window", K::Source, P::AnyPort, S()},
      {"Lauda Ecoline Staredition", "Lauda", "ECOLINE Staredition", "Lauda Ecoline Staredition", false, "TLaudaBathWindow", K::Source, P::ComPort, S()},
      {"Prema 3040 Precision Thermometer", "PREMA", "Prema 3040", "Prema 3040 Precision Thermometer", false, "TPrema3040Window", K::Thermometer, P::ComPort, H()},
      {"AOiP PHP 601", "AOiP", "PHP 601", "AOiP PHP 601", false, "TPHP601Window", K::Thermometer, P::ComPort, H()},
      {"Haake B7 Liquid Bath", "Thermo Haake", "Thermo Haake Liquid Bath", "Thermo Haake Liquid Bath", false, "THaakeBathWindow", K::Source, P::AnyPort, S()},
      {"Martel 3001", "Martel", "Martel 3001 Calibrator", "Martel 3001 Calibrator", false, "TMartel3001Window", K::Thermometer, P::AnyPort, H()},
      {"Eurotherm PID", "Eurotherm", "Eurotherm Controller", "Eurotherm Controller", true, "TEurotherm2000Window", K::Source, P::AnyPort, S()},
      {"FFi2", "Riventa Ltd", "Freeflow", "FFi2", false, "TTalvickWindow", K::Controller, P::AnyPort, rows(3, {"A1-Reg 80", "A1-Reg 82"})},
      {"FFi3", "Riventa Ltd", "FFi3", "Riventa FFi3", false, "TTalvickFFi3Window", K::Controller, P::AnyPort, rows(3, {"A1-Reg 80", "A1-Reg 82"})},
      {"Mensor CPC3000", "Riventa Ltd", "Mensor CPC300", "Mensor CPC 3000", false, "TMensorCPC3000Window", K::Controller, P::AnyPort, rows(3, {"Setpoint", "MChannelA"})},
  };
}

}  // namespace

const std::vector<CatalogueEntry>& catalogue() {
  static const std::vector<CatalogueEntry> entries = buildCatalogue();
  return entries;
}

const CatalogueEntry* findCatalogueEntry(std::string_view name) {
  for (const auto& e : catalogue())
    if (e.name == name) return &e;
  return nullptr;
}

const std::vector<PaletteTab>& paletteTabs() {
  static const std::vector<PaletteTab> tabs = {
      {"Brenlow", true},      {"ASL", true},           {"Anville", false},     {"Labfacility", true},
      {"Rotronic", false},    {"Fluke Calibration", false}, {"Julabo", false}, {"Webcam", true},
      {"Jofra", false},       {"Cropico", true},       {"Spares", false},      {"Spares2", false},
      {"Techne", false},      {"Dostmann", false},     {"Druck", false},       {"Accu Thermal", true},
      {"", false},            {"RKC - FB900", false},  {"Lauda", false},       {"PREMA", false},
      {"AOiP", false},        {"Thermo Haake", false}, {"Martel", false},      {"Eurotherm", true},
      {"Riventa Ltd", false}, {"TabSheet26", false},
  };
  return tabs;
}

std::vector<const CatalogueEntry*> paletteEntries(std::string_view tab) {
  std::vector<const CatalogueEntry*> out;
  for (const auto& e : catalogue())
    if (e.tab == tab) out.push_back(&e);
  return out;
}

std::string_view kindName(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Thermometer: return "thermometer";
    case DeviceKind::Source: return "source";
    case DeviceKind::Controller: return "controller";
    case DeviceKind::Switchbox: return "switchbox";
    case DeviceKind::Video: return "video";
  }
  return "";
}

std::string_view placementName(Placement placement) {
  switch (placement) {
    case Placement::ComPort: return "COM port";
    case Placement::AnyPort: return "any port";
    case Placement::Ethernet: return "Ethernet";
    case Placement::WebcamVideo: return "Webcam Video";
    case Placement::F250Channel: return "F250 channel";
  }
  return "";
}

}  // namespace vantrel
