#include "devices/framework/qt/running_state_label.h"

#include "devices/framework/qt/engine_driver.h"
#include "devices/framework/running_state.h"

namespace vantrel {

RunningStateLabel::RunningStateLabel(EngineDriver& driver, QWidget* parent) : QLabel(parent), driver_(driver) {
  setObjectName(QStringLiteral("RunningState"));
  connect(&driver_, &EngineDriver::published, this, [this](int row) {
    const auto& rows = driver_.engine().rows();
    if (row >= 0 && row < static_cast<int>(rows.size()) && isGoodReading(rows[row].value)) {
      lastGood_ = rows[row].time;
      refresh();
    }
  });
  connect(&driver_, &EngineDriver::pollingChanged, this, &RunningStateLabel::refresh);
  refresh();
}

void RunningStateLabel::refresh() {
  const bool polling = driver_.engine().timerEnabled();
  setText(QString::fromLatin1(runningStateText(polling, lastGood_)));
  setStyleSheet(polling ? QStringLiteral("color: #1b7a1b; font-weight: bold;") : QStringLiteral("color: #707070;"));
}

}  // namespace vantrel
