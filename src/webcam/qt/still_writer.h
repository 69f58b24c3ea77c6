#pragma once
// One still: the frame stamped with its date, time and reference reading across the top left
// (bold white on red at (4, 1), as the screen capture), saved whole as JPEG through a temporary
// file and a rename.
#include <QImage>
#include <string>

#include "webcam/still_plan.h"

namespace vantrel {

struct StillResult {
  bool ok = false;
  std::string fileName;
  QImage stamped;      // the picture as saved (null on failure)
  std::string detail;  // why it failed, for a command-line user
};

// A null `frame` (no camera, no picture yet) writes nothing and fails.
StillResult writeStill(const QImage& frame, const StillPlan& plan);

}  // namespace vantrel
