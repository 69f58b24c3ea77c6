#pragma once
// Child windows that take a still picture at the end of each test point (the webcam window). The
// datalogger finds them among the main window's children without knowing their class.
#include <QList>
#include <string>

class QMdiSubWindow;

namespace vantrel {

class StillCamera {
 public:
  virtual ~StillCamera() = default;
  // "Start": empties the window's list of stills and takes the first one.
  virtual void pressStart() = 0;
  // True once the user has started the window: one that was never started is left alone.
  virtual bool readyForStill() const = 0;
  // Takes one stamped still named after `storeFileBase` (the program folder + "TEST" when empty,
  // and then the reference text is "None").
  virtual void takeStill(const std::string& storeFileBase, const std::string& referenceText) = 0;
};

// Takes a still in every ready camera window among `children`; returns how many were asked.
int TakeStillsInReadyCameras(const QList<QMdiSubWindow*>& children, const std::string& storeFileBase,
                             const std::string& referenceText);

}  // namespace vantrel
