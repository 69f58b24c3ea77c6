/*
 * Builds a one-line run-state strip of three labels: a bold state label, the time at the point and
 * the time left. It refreshes them from a RunProgress. showProgress writes a label only when its
 * text differs, and it restyles the state label only when the phase changes or no style sheet has
 * been set yet. The Event Log and Summary buttons are children of the panel but are not added to
 * its row layout; callers reach them through the accessors. showAlarmCount rewrites only the
 * event-log button's caption.
 */
#include "datalogger/qt/run_state_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "datalogger/qt/latin1_text.h"

namespace vantrel {

namespace {

using datalogger_qt::latin1;

// Colours a glance can tell apart: amber on the way, blue measuring, green done, red when nothing
// can be judged.
QString styleOf(RunPhase phase) {
  switch (phase) {
    case RunPhase::NoValidReference: return QStringLiteral("color: white; background: rgb(192, 0, 0);");
    case RunPhase::Heating:
    case RunPhase::WaitingForStability: return QStringLiteral("color: black; background: rgb(255, 214, 102);");
    case RunPhase::Recording: return QStringLiteral("color: white; background: rgb(0, 90, 170);");
    case RunPhase::Parked:
    case RunPhase::Complete: return QStringLiteral("color: white; background: rgb(0, 128, 64);");
    // Any phase not listed, such as Off, gets an empty style sheet, so the label falls back to the
    // plain look.
    default: return {};
  }
}

// Leaves the label alone when the text is unchanged, so frequent progress updates do not set an
// identical text again.
void setText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

}  // namespace

RunStatePanel::RunStatePanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RunStatePanel"));
  // One line of text: the pages above keep their room on a small screen.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("RunStateText"));
  QFont bold = state_->font();
  bold.setBold(true);
  state_->setFont(bold);
  state_->setContentsMargins(4, 0, 4, 0);
  atPoint_ = new QLabel(this);
  atPoint_->setObjectName(QStringLiteral("RunTimeAtPoint"));
  left_ = new QLabel(this);
  left_->setObjectName(QStringLiteral("RunTimeLeft"));
  events_ = new QPushButton(QStringLiteral("Event Log"), this);
  events_->setObjectName(QStringLiteral("EventLogButton"));
  summary_ = new QPushButton(QStringLiteral("Summary"), this);
  summary_->setObjectName(QStringLiteral("RunSummaryButton"));
  summary_->setToolTip(QStringLiteral("Each unit's error, U and result at every point of the finished test"));
  layout->addWidget(state_);
  layout->addSpacing(12);
  layout->addWidget(atPoint_);
  layout->addSpacing(12);
  layout->addWidget(left_);
  layout->addStretch(1);
  // Shows a default-constructed progress at once, so the labels hold text and the state label gets
  // its first style before any run starts.
  showProgress(RunProgress{});
}

void RunStatePanel::showProgress(const RunProgress& progress) {
  setText(state_, latin1(progress.stateText()));
  setText(atPoint_, latin1(progress.timeAtPointText()));
  setText(left_, latin1(progress.timeLeftText()));
  // shownPhase_ starts as Off, so the phase test alone would skip styling if the first progress
  // were also Off. A style sheet that is still null marks a label never styled.
  if (progress.phase != shownPhase_ || state_->styleSheet().isNull()) {
    shownPhase_ = progress.phase;
    state_->setStyleSheet(styleOf(progress.phase));
  }
}

void RunStatePanel::showAlarmCount(int alarms) {
  // For example, 3 gives "Event Log (3 alarms)", while 0 or a negative count gives plain "Event
  // Log".
  const QString text = alarms > 0 ? QStringLiteral("Event Log (%1 alarms)").arg(alarms) : QStringLiteral("Event Log");
  if (events_->text() != text) events_->setText(text);
}

QString RunStatePanel::stateText() const { return state_->text(); }
QString RunStatePanel::timeAtPointText() const { return atPoint_->text(); }
QString RunStatePanel::timeLeftText() const { return left_->text(); }

}  // namespace vantrel
