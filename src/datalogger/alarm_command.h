#pragma once
// The command run when a run raises an alarm (e.g. one that sends a mail), kept in the program
// folder's "alarm-command.txt": UTF-8, the program on the first line, then one argument a line.
// It is run without a shell: the program gets exactly these arguments and then the event's kind
// and text as two more, and the same in its environment (AlarmEnvironment), never spliced into a
// command line, so no text of an event can become a command.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datalogger/run_event_log.h"

namespace vantrel {

inline constexpr const char* kAlarmCommandFileName = "alarm-command.txt";

struct AlarmCommand {
  std::string program;                 // UTF-8; empty: no command
  std::vector<std::string> arguments;  // UTF-8
  bool empty() const { return program.empty(); }
  bool operator==(const AlarmCommand&) const = default;
};

// The file's text as a command; lines are cut at "\n" (a "\r" before it goes), blank lines at the
// end are dropped and a NUL ends nothing but is taken out (no program takes it in an argument).
AlarmCommand ParseAlarmCommand(std::string_view text);
std::string AlarmCommandText(const AlarmCommand& command);

struct AlarmCommandLoad {
  AlarmCommand command;
  std::string problem;  // "" when read or when there is no file (no command)
};
// Reads the program folder's file (readPath); a missing file is no command and no problem.
AlarmCommandLoad LoadAlarmCommand();
// Writes it (writePath) whole or not at all; the reason when it could not be written.
std::optional<std::string> SaveAlarmCommand(const AlarmCommand& command);

// What the program is given: the arguments of the command, then the event's kind and its text
// (UTF-8, tabs and newlines as they are: an argument needs no escaping).
std::vector<std::string> AlarmArguments(const AlarmCommand& command, const RunEvent& event);
// The same as environment variables, for a script that reads them:
// VANTREL_EVENT_KIND, VANTREL_EVENT_TEXT and VANTREL_EVENT_TIME (ISO 8601 with offset).
std::vector<std::pair<std::string, std::string>> AlarmEnvironment(const RunEvent& event, int offsetMinutes);

}  // namespace vantrel
