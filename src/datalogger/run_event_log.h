#pragma once
// The run's event log: what happened during a run (points entered and left, instruments silent,
// lost and back, write errors, the operator's actions), time-stamped and kept beside the run's
// files as "BASE-events.txt" so that a run left overnight can be read back in the morning. One
// event is one line, UTF-8: ISO 8601 local time with its offset, a tab, the kind, a tab, the text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

class LogFiles;

// A small fixed set, so that a reader (or a mail filter) can pick lines by their second field.
enum class EventKind { Point, Skip, Silent, Lost, Back, WriteError, Operator, Complete, Alarm };
// "point", "skip", "silent", "lost", "back", "write-error", "operator", "complete", "alarm".
std::string_view EventKindWord(EventKind kind);
// What stops or spoils a run raises an alarm (a desktop notice and the alarm command): a skipped
// point, a lost reference, a file that cannot be written.
bool RaisesAlarm(EventKind kind);

struct RunEvent {
  double when = 0;      // days since 1899-12-30, local time
  EventKind kind = EventKind::Operator;
  std::string text;     // Latin-1, as every text of the datalogger
};

// "BASE-events.txt" of a store-file base (folder and data-block name, no extension).
std::string EventsFileName(const std::string& storeFileBase);

// `when` as "2026-12-14T03:05:09+01:00", `offsetMinutes` east of UTC.
std::string IsoLocalTime(double when, int offsetMinutes);
// The local time's offset from UTC at `when` (local days), by the system's time zone rules.
int LocalUtcOffsetMinutes(double when);
// Backslash, tab, line feed and carriage return as \\, \t, \n and \r: one event stays one line and
// its three fields stay three.
std::string EscapeEventText(std::string_view text);
// The line of an event, with its '\n', in UTF-8.
std::string EventLine(const RunEvent& event, int offsetMinutes);

class RunEventLog {
 public:
  // The events shown are the newest this many; the file keeps them all.
  static constexpr std::size_t kKept = 2000;
  using OffsetRule = std::function<int(double)>;
  explicit RunEventLog(OffsetRule offsetOf = LocalUtcOffsetMinutes);

  // Keeps `event` and, when `path` is not empty, appends its line (after any lines that could
  // not be written before, in order). Returns the reason when the file could not be written; the
  // lines are then kept and tried again with the next event.
  std::optional<std::string> add(RunEvent event, const std::string& path, LogFiles& files);
  // Tries the lines not written yet again; the reason when they still cannot be written.
  std::optional<std::string> flush(LogFiles& files);

  const std::deque<RunEvent>& events() const { return events_; }
  // Events added since the log was made (tells a display that something came).
  std::uint64_t added() const { return added_; }
  std::size_t unwrittenLines() const { return pending_.size(); }
  // A new run: nothing shown; lines not written to the last run's file are given up.
  void clear();

 private:
  struct Pending {
    std::string path, line;
  };
  OffsetRule offsetOf_;
  std::deque<RunEvent> events_;
  std::deque<Pending> pending_;
  std::uint64_t added_ = 0;
};

}  // namespace vantrel
