#pragma once
// The line under a device window's buttons that says whether the window polls, whether the
// instrument answers and when its last good reply came: green while it answers, amber while it
// is silent, red while its lost port is being reopened, grey when stopped.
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
};

}  // namespace vantrel
