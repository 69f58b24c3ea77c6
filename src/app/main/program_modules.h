#pragma once
// Registers what the program's modules add: every instrument family, the webcam's window, what the
// modules above the device framework add to its windows, and the data viewer's "Calibration"
// commands. The program and the tools that drive its main window call it before the start-up timer
// fires, so the instrument windows are known before the palette is built or an interface loaded.
namespace vantrel {

void registerProgramModules();

}  // namespace vantrel
