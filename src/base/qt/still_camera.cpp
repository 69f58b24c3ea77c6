#include "base/qt/still_camera.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace vantrel {

int TakeStillsInReadyCameras(const QList<QMdiSubWindow*>& children, const std::string& storeFileBase,
                             const std::string& referenceText) {
  // A still may show a message box, during which windows can close: hold them by guarded pointers.
  QList<QPointer<QMdiSubWindow>> frames;
  for (QMdiSubWindow* child : children) frames.append(child);
  int asked = 0;
  for (const QPointer<QMdiSubWindow>& frame : frames) {
    auto* camera = frame ? dynamic_cast<StillCamera*>(frame->widget()) : nullptr;
    if (!camera || !camera->readyForStill()) continue;
    camera->takeStill(storeFileBase, referenceText);
    ++asked;
  }
  return asked;
}

}  // namespace vantrel
