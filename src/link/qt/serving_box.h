#pragma once
// The "I am the server" box of a device window that can feed the link, and the feed itself:
// after each reading the window's option in every transmitter of its main window follows the box,
// and while the box is ticked the window's grid becomes the transmitter grid. Shown, and feeding,
// only in calibration-service mode.
#include <QCheckBox>

#include "link/link_text.h"

namespace vantrel {

class ServingBox : public QCheckBox {
  Q_OBJECT
 public:
  // The box for a window of `windowClass`, or nullptr when that kind of window does not serve.
  static ServingBox* createFor(const QString& windowClass, QWidget* deviceWindow);

  // After a reading: `grid` is the window's channel grid, heading row first.
  void feed(const LinkGrid& grid);

 private:
  ServingBox(int option, QWidget* deviceWindow);
  int option_;
  QWidget* deviceWindow_;
};

// Gives every device window that can feed the link its box: called once where the program (or a
// headless set-up that builds device windows) is wired together.
void registerServingBox();

}  // namespace vantrel
