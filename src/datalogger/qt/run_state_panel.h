#pragma once
// The run-state line below the datalogger's pages: where the run is (heating, waiting for
// stability, recording reading k of n, parked, complete) in bold on a colour that tells it from
// across the room, the time at the point and the least time left. Its two buttons (the event log,
// the run summary) sit with the window's other buttons.
#include <QFrame>

#include "datalogger/run_progress.h"

class QLabel;
class QPushButton;

namespace vantrel {

class RunStatePanel : public QFrame {
  Q_OBJECT
 public:
  explicit RunStatePanel(QWidget* parent = nullptr);
  void showProgress(const RunProgress& progress);
  // The number of alarms raised in this run (shown on the event-log button while not zero).
  void showAlarmCount(int alarms);

  QString stateText() const;
  QString timeAtPointText() const;
  QString timeLeftText() const;
  QPushButton* eventLogButton() const { return events_; }
  QPushButton* summaryButton() const { return summary_; }

 private:
  QLabel* state_;
  QLabel* atPoint_;
  QLabel* left_;
  QPushButton* events_;
  QPushButton* summary_;
  RunPhase shownPhase_ = RunPhase::Off;
};

}  // namespace vantrel
