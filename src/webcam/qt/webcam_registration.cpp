/*
 * Registers a factory under the webcam window class. It builds a TVideoWindow from the caption,
 * port name and device number, with no parent and the system clock.
 */
#include "webcam/qt/webcam_registration.h"

#include "devices/framework/qt/device_window_factory.h"
#include "webcam/qt/video_window.h"
#include "webcam/webcam_entries.h"

namespace vantrel {

void registerWebcamWindow() {
  registerPlainWindow(kVideoWindowClass, [](const QString& caption, const QString& portName, int deviceNumber) -> QWidget* {
    return new TVideoWindow(caption, portName, deviceNumber);
  });
}

}  // namespace vantrel
