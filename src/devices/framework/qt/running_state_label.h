#pragma once
// The line under a device window's buttons that says whether the window polls and when its last
// good reply came, green while polling, grey when stopped.
#include <QLabel>

namespace vantrel {

class EngineDriver;

class RunningStateLabel final : public QLabel {
  Q_OBJECT
 public:
  RunningStateLabel(EngineDriver& driver, QWidget* parent = nullptr);
  void refresh();

 private:
  EngineDriver& driver_;
  std::string lastGood_;
};

}  // namespace vantrel
