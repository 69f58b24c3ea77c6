/*
 * Builds the Event Log window and keeps it in step with a run's event log and with the alarm
 * command being edited. showEvents refills the table only when the log's added count or size
 * differs from what it last showed, reusing table items and following new rows only when the view
 * was already at the bottom. showCommand puts a saved command into the program and argument
 * fields, and editedCommand reads them back. Save only raises saveRequested, and the owner reports
 * back through showCommandSaved. Row heights are measured again whenever the text column's width
 * changes.
 */
#include "datalogger/qt/event_log_window.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QFormLayout>
#include <QHBoxLayout>

#include "datalogger/qt/latin1_text.h"

namespace vantrel {

namespace {

using datalogger_qt::latin1;

// Times, the command and its problem texts are decoded as UTF-8, while event texts and the file
// path go through latin1.
QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

EventLogWindow::EventLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("EventLogWindow"));
  setWindowTitle(QStringLiteral("Event Log"));
  auto* layout = new QVBoxLayout(this);
  file_ = new QLabel(this);
  file_->setObjectName(QStringLiteral("EventsFile"));
  file_->setWordWrap(true);
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(file_);

  // The table starts with no rows, and showEvents sets the row count from the log.
  table_ = new QTableWidget(0, 3, this);
  table_->setObjectName(QStringLiteral("EventTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Kind"), QStringLiteral("Text")});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setWordWrap(true);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  // A long text wraps within its column: rows take their height once the column has its width.
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, table_, [this] { table_->resizeRowsToContents(); });
  layout->addWidget(table_, 1);

  auto* box = new QGroupBox(QStringLiteral("Alarm command"), this);
  box->setObjectName(QStringLiteral("AlarmCommandBox"));
  auto* form = new QFormLayout(box);
  auto* note = new QLabel(
      QStringLiteral("Run on every alarm (a skipped point, a lost reference, a write error), without a shell. "
                     "The program gets the arguments below, then the event's kind and text as two more; the "
                     "same are in VANTREL_EVENT_KIND, VANTREL_EVENT_TEXT and VANTREL_EVENT_TIME."),
      box);
  note->setWordWrap(true);
  form->addRow(note);
  program_ = new QLineEdit(box);
  program_->setObjectName(QStringLiteral("AlarmProgram"));
  program_->setPlaceholderText(QStringLiteral("/usr/local/bin/send-alarm-mail (empty: no command)"));
  form->addRow(QStringLiteral("Program"), program_);
  arguments_ = new QPlainTextEdit(box);
  arguments_->setObjectName(QStringLiteral("AlarmArguments"));
  arguments_->setPlaceholderText(QStringLiteral("one argument a line"));
  arguments_->setTabChangesFocus(true);
  // The height fits three line spacings plus 12 pixels, so about three arguments show without
  // scrolling.
  arguments_->setFixedHeight(arguments_->fontMetrics().lineSpacing() * 3 + 12);
  form->addRow(QStringLiteral("Arguments"), arguments_);
  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton(QStringLiteral("Save"), box);
  save_->setObjectName(QStringLiteral("SaveAlarmCommand"));
  status_ = new QLabel(box);
  status_->setObjectName(QStringLiteral("AlarmCommandStatus"));
  status_->setWordWrap(true);
  buttons->addWidget(save_);
  buttons->addWidget(status_, 1);
  form->addRow(buttons);
  layout->addWidget(box);
  // The window writes nothing itself: the owner takes editedCommand() and answers with
  // showCommandSaved.
  connect(save_, &QPushButton::clicked, this, &EventLogWindow::saveRequested);
  resize(760, 480);
}

void EventLogWindow::showEvents(const RunEventLog& log, const std::string& file) {
  const QString fileText = file.empty() ? QStringLiteral("No run yet: the events of a run are kept beside its files.")
                                        : QStringLiteral("Kept in ") + latin1(file);
  // The label text is compared first, so a call with nothing new leaves the label and any
  // selection in it alone.
  if (file_->text() != fileText) file_->setText(fileText);
  const auto& events = log.events();
  // shownAdded_ starts at the all-ones value, so the first call always fills the table; after
  // that, a change in either the added count or the size refills it.
  if (log.added() == shownAdded_ && events.size() == shownCount_) return;
  // This is read before the rows change: the view follows new events only if it was empty or
  // scrolled to the end, so a user reading older rows stays where they are.
  const bool atEnd = table_->rowCount() == 0 || table_->verticalScrollBar()->value() == table_->verticalScrollBar()->maximum();
  shownAdded_ = log.added();
  shownCount_ = events.size();
  // setRowCount drops surplus rows with their items, and the items of kept rows are reused below.
  table_->setRowCount(static_cast<int>(events.size()));
  int row = 0;
  for (const RunEvent& event : events) {
    // simplified() folds line breaks and runs of whitespace into single spaces, so each event
    // reads as one run of words; the tooltip keeps the text as written.
    const QString cells[3] = {utf8(IsoLocalTime(event.when, LocalUtcOffsetMinutes(event.when))),
                              QString::fromLatin1(EventKindWord(event.kind).data(),
                                                  static_cast<qsizetype>(EventKindWord(event.kind).size())),
                              latin1(event.text).simplified()};
    for (int c = 0; c < 3; ++c) {
      QTableWidgetItem* item = table_->item(row, c);
      if (!item) table_->setItem(row, c, item = new QTableWidgetItem);
      item->setText(cells[c]);
      // Every cell of an alarm-raising kind turns red, and the others get a default brush, so a
      // reused item loses an earlier red.
      item->setForeground(RaisesAlarm(event.kind) ? QBrush(QColor(192, 0, 0)) : QBrush());
      if (c == 2) item->setToolTip(latin1(event.text));
    }
    ++row;
  }
  // Rows are measured after all the texts are in, and only then does the view scroll to the bottom
  // if it was at the end.
  table_->resizeRowsToContents();
  if (atEnd) table_->scrollToBottom();
}

void EventLogWindow::showCommand(const AlarmCommand& command, const std::string& problem) {
  program_->setText(utf8(command.program));
  QStringList lines;
  for (const std::string& argument : command.arguments) lines.append(utf8(argument));
  arguments_->setPlainText(lines.join(QLatin1Char('\n')));
  status_->setText(problem.empty() ? QString() : utf8(problem));
}

AlarmCommand EventLogWindow::editedCommand() const {
  AlarmCommand command;
  // An empty trimmed program returns a command with no arguments, whatever the arguments field
  // holds.
  command.program = program_->text().trimmed().toStdString();
  if (command.program.empty()) return command;
  // Inner empty lines stay as empty arguments, and only trailing ones are dropped: "a\n\nb\n"
  // gives "a", "", "b".
  QStringList lines = arguments_->toPlainText().split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (const QString& line : lines) command.arguments.push_back(line.toStdString());
  return command;
}

void EventLogWindow::showCommandSaved(const std::string& problem) {
  // An empty problem means the save succeeded.
  status_->setText(problem.empty() ? QStringLiteral("Saved: the next alarm runs it.")
                                   : QStringLiteral("Not saved: ") + utf8(problem));
}

QString EventLogWindow::commandStatus() const { return status_->text(); }

// The text column's width follows the window's: rows are measured again once it has it.
void EventLogWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The remeasure is queued so it runs after the layout has given the column its new width, and
  // table_ as the context drops the call if the table is gone.
  QTimer::singleShot(0, table_, [this] { table_->resizeRowsToContents(); });
}

}  // namespace vantrel
