#pragma once
// The switchbox window's own page: sixteen squares, the selected channel green, the box's other
// channels red and channels beyond its count grey; the "Test" button; the set-up help.
#include <QColor>
#include <QWidget>

namespace vantrel {

class DeviceWindow;
class Switchbox;

class SwitchboxDisplay final : public QWidget {
  Q_OBJECT
 public:
  SwitchboxDisplay(DeviceWindow& window, Switchbox& box);

  // The colour of square n (1..16) now.
  QColor squareColour(int n) const;

 private:
  class Squares;
  Switchbox& box_;
  Squares* squares_ = nullptr;
};

}  // namespace vantrel
