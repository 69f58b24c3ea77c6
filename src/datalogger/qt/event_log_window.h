#pragma once
// The "Event Log" window: the run's events as the events file has them (time, kind, text; the
// alarms in red), and the alarm command the run starts on an alarm, edited and saved here.
#include <QWidget>
#include <cstdint>

#include "datalogger/alarm_command.h"
#include "datalogger/run_event_log.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vantrel {

class EventLogWindow : public QWidget {
  Q_OBJECT
 public:
  explicit EventLogWindow(QWidget* parent = nullptr);

  // Shows the log's events when they changed since the last call; `file` is the events file's
  // path ("" before a run).
  void showEvents(const RunEventLog& log, const std::string& file);
  // The command as saved, into the fields.
  void showCommand(const AlarmCommand& command, const std::string& problem = {});
  // The command in the fields.
  AlarmCommand editedCommand() const;

  QTableWidget* table() const { return table_; }
  QLineEdit* programField() const { return program_; }
  QPlainTextEdit* argumentsField() const { return arguments_; }
  QPushButton* saveButton() const { return save_; }
  QString commandStatus() const;

 signals:
  // "Save": the window's owner writes the file and says how it went (showCommandSaved).
  void saveRequested();

 public:
  void showCommandSaved(const std::string& problem);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* file_;
  QTableWidget* table_;
  QLineEdit* program_;
  QPlainTextEdit* arguments_;
  QPushButton* save_;
  QLabel* status_;
  std::uint64_t shownAdded_ = ~std::uint64_t{0};
  std::size_t shownCount_ = 0;
};

}  // namespace vantrel
