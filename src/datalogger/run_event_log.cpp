/*
 * Formats run events as tab-separated lines stamped with ISO local time, and keeps them in memory
 * and on disk. RunEventLog::add puts each event in a bounded display queue and, when a path is
 * given, queues its line. flush appends queued lines front first and stops at the first failure,
 * so no line is skipped and unwritten ones wait for the next call. clear empties both queues.
 */
#include "datalogger/run_event_log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

#include "base/utf8_text.h"
#include "datalogger/log_files.h"
#include "devices/framework/date_time.h"

namespace vantrel {

std::string_view EventKindWord(EventKind kind) {
  switch (kind) {
    case EventKind::Point: return "point";
    case EventKind::Skip: return "skip";
    case EventKind::Silent: return "silent";
    case EventKind::Lost: return "lost";
    case EventKind::Back: return "back";
    case EventKind::WriteError: return "write-error";
    case EventKind::Operator: return "operator";
    case EventKind::Complete: return "complete";
    case EventKind::Alarm: return "alarm";
  }
  // Reached only for a value outside the enumerators, which is then reported as an alarm.
  return "alarm";
}

bool RaisesAlarm(EventKind kind) {
  return kind == EventKind::Skip || kind == EventKind::Lost || kind == EventKind::WriteError;
}

std::string EventsFileName(const std::string& storeFileBase) { return storeFileBase + "-events.txt"; }

std::string IsoLocalTime(double when, int offsetMinutes) {
  // Whole seconds: the scans are seconds apart, and a rounded 59.9995 must not print as 60.
  const double seconds = std::round(when * 86400.0);
  const DateTimeParts p = decodeDateTime(seconds / 86400.0);
  const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second, offsetMinutes < 0 ? '-' : '+', (offset / 60) % 100, offset % 60);
  return text;
}

int LocalUtcOffsetMinutes(double when) {
  const DateTimeParts p = decodeDateTime(when);
  std::tm local{};
  local.tm_year = p.year - 1900;
  local.tm_mon = p.month - 1;
  local.tm_mday = p.day;
  local.tm_hour = p.hour;
  local.tm_min = p.minute;
  local.tm_sec = p.second;
  local.tm_isdst = -1;  // the rules decide whether summer time is in force then
  const std::time_t t = std::mktime(&local);
  // If mktime cannot place the local time, the offset falls back to 0, printed as UTC.
  if (t == static_cast<std::time_t>(-1)) return 0;
  std::tm back{};
  if (!localtime_r(&t, &back)) return 0;
  // tm_gmtoff is in seconds east of UTC, so 3600 becomes 60.
  return static_cast<int>(back.tm_gmtoff / 60);
}

std::string EscapeEventText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string EventLine(const RunEvent& event, int offsetMinutes) {
  return IsoLocalTime(event.when, offsetMinutes) + '\t' + std::string(EventKindWord(event.kind)) + '\t' +
         latin1ToUtf8(EscapeEventText(event.text)) + '\n';
}

RunEventLog::RunEventLog(OffsetRule offsetOf) : offsetOf_(std::move(offsetOf)) {}

std::optional<std::string> RunEventLog::add(RunEvent event, const std::string& path, LogFiles& files) {
  // The line is built now, with the offset at the event's own time; without an offset rule it
  // carries +00:00.
  if (!path.empty()) pending_.push_back({path, EventLine(event, offsetOf_ ? offsetOf_(event.when) : 0)});
  events_.push_back(std::move(event));
  // Only the displayed events are bounded; queued lines stay until written or cleared.
  if (events_.size() > kKept) events_.pop_front();
  ++added_;
  return flush(files);
}

std::optional<std::string> RunEventLog::flush(LogFiles& files) {
  while (!pending_.empty()) {
    std::optional<std::string> error;
    try {
      // An exception from the append is turned into the reason, just like a returned error.
      error = files.appendEventLine(pending_.front().path, pending_.front().line);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "write failed";
    }
    // The failed line stays at the front, so later lines cannot overtake it.
    if (error) return error;
    pending_.pop_front();
  }
  return std::nullopt;
}

void RunEventLog::clear() {
  events_.clear();
  pending_.clear();
}

}  // namespace vantrel
