/*
 * Starts each alarm command as a child QProcess of the runner and reports how it ended through
 * `failed`. From start until finish, each process is counted in running_ and flagged by the
 * "vantrelRunning" property. A failed start, the exit and the time limit all lead to finish, which
 * clears the flag, lowers the count and schedules the deletion. The flag makes only the first of
 * these count. waitForCommands relies on the same flag and count once no event loop runs.
 */
#include "datalogger/qt/alarm_runner.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QVariant>

namespace vantrel {

namespace {

QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

AlarmRunner::AlarmRunner(std::function<void(const std::string&)> failed, QObject* parent)
    : QObject(parent), failed_(std::move(failed)) {}

AlarmRunner::~AlarmRunner() = default;

void AlarmRunner::runFromSettings(const RunEvent& event) {
  const AlarmCommandLoad load = LoadAlarmCommand();
  if (!load.problem.empty()) {
    failed_("The alarm command cannot be read: " + load.problem);
    return;
  }
  run(load.command, event);
}

void AlarmRunner::run(const AlarmCommand& command, const RunEvent& event) {
  if (command.empty()) return;
  // The runner owns the process until finish hands it to deleteLater.
  auto* process = new QProcess(this);
  const QString program = utf8(command.program);
  process->setProgram(program);
  QStringList arguments;
  for (const std::string& argument : AlarmArguments(command, event)) arguments.append(utf8(argument));
  process->setArguments(arguments);
  // The event variables are added to the inherited environment and replace any variable of the
  // same name; names go in as Latin-1, values as UTF-8.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : AlarmEnvironment(event, LocalUtcOffsetMinutes(event.when)))
    environment.insert(QString::fromLatin1(name.c_str()), utf8(value));
  process->setProcessEnvironment(environment);
  // Nobody reads what it prints; a command that waits for input gets none.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());

  // As a child of the process, the timer is deleted with it.
  auto* limit = new QTimer(process);
  limit->setSingleShot(true);
  connect(limit, &QTimer::timeout, process, [this, process, program] {
    finish(process, QStringLiteral("The alarm command %1 did not finish within %2 s and was stopped")
                        .arg(program)
                        .arg(kTimeLimitMs / 1000));
    // finish runs before kill, so the finished signal that kill causes finds the flag cleared and
    // reports nothing more.
    process->kill();
  });
  connect(process, &QProcess::errorOccurred, this, [this, process, program](QProcess::ProcessError error) {
    // Other errors, such as a crash, also end in finished, which reports them.
    if (error == QProcess::FailedToStart)
      finish(process, QStringLiteral("The alarm command %1 could not be started: %2").arg(program, process->errorString()));
  });
  connect(process, &QProcess::finished, this, [this, process, program](int code, QProcess::ExitStatus status) {
    if (status == QProcess::CrashExit)
      finish(process, QStringLiteral("The alarm command %1 ended abnormally").arg(program));
    else if (code != 0)
      finish(process, QStringLiteral("The alarm command %1 ended with exit code %2").arg(program).arg(code));
    else
      finish(process, {});
  });
  // Counted and flagged before start(), so a finish reached from any of the signals finds the
  // process counted.
  ++running_;
  process->setProperty("vantrelRunning", true);
  limit->start(kTimeLimitMs);
  process->start();
}

// Once per process, whatever comes first (a failed start, the end, the time limit).
void AlarmRunner::finish(QProcess* process, const QString& failure) {
  if (!process->property("vantrelRunning").toBool()) return;
  process->setProperty("vantrelRunning", false);
  --running_;
  // With no `failed_` callback, failures are dropped.
  if (!failure.isEmpty() && failed_) failed_(failure.toLatin1().toStdString());
  process->deleteLater();
}

bool AlarmRunner::waitForCommands(int ms) {
  const QDeadlineTimer deadline(ms);
  // One deadline serves all processes, so each gets only what is left of `ms`. Processes that have
  // finished but are not yet deleted are still children and are skipped by the flag. A
  // waitForFinished that succeeds emits finished, which runs finish and lowers running_.
  for (QProcess* process : findChildren<QProcess*>()) {
    if (!process->property("vantrelRunning").toBool()) continue;
    process->waitForFinished(static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
  }
  return running_ == 0;
}

}  // namespace vantrel
