/*
 * Keeps the label's text, colours and "pollState" property in step with the driver's engine. It
 * redraws on polling changes, silence updates and each published row holding a good reading. The
 * text and colours come from running_state, and this file only turns them into a style sheet.
 */
#include "devices/framework/qt/running_state_label.h"

#include "devices/framework/qt/engine_driver.h"
#include "devices/framework/running_state.h"

namespace vantrel {

RunningStateLabel::RunningStateLabel(EngineDriver& driver, QWidget* parent) : QLabel(parent), driver_(driver) {
  setObjectName(QStringLiteral("RunningState"));
  setWordWrap(true);
  // Only a good reading can move the last-good-reply time, so other rows, and row numbers outside
  // the engine's rows, cause no redraw.
  connect(&driver_, &EngineDriver::published, this, [this](int row) {
    const auto& rows = driver_.engine().rows();
    if (row >= 0 && row < static_cast<int>(rows.size()) && isGoodReading(rows[row].value)) refresh();
  });
  connect(&driver_, &EngineDriver::pollingChanged, this, &RunningStateLabel::refresh);
  connect(&driver_, &EngineDriver::silenceUpdated, this, &RunningStateLabel::refresh);
  refresh();
}

void RunningStateLabel::refresh() {
  const DeviceEngine& engine = driver_.engine();
  const PollState state = engine.pollState();
  setText(QString::fromLatin1(runningStateText(engine)));
  setProperty("pollState", static_cast<int>(state));
  const StateColours colours = runningStateColours(state);
  QString style = QStringLiteral("color: %1;").arg(QLatin1String(colours.text));
  // An empty background, as for Polling and Stopped, adds neither background nor padding.
  if (*colours.background) style += QStringLiteral(" background: %1; padding: 2px;").arg(QLatin1String(colours.background));
  if (state != PollState::Stopped) style += QStringLiteral(" font-weight: bold;");
  setStyleSheet(style);
}

}  // namespace vantrel
