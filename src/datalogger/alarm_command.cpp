/*
 * Reads, writes and parses the alarm command file, and builds what an alarm's program is given.
 * ParseAlarmCommand takes the first line as the program and the rest as arguments, and
 * AlarmCommandText writes the same form back. LoadAlarmCommand and SaveAlarmCommand carry the
 * command to and from the program folder. AlarmArguments and AlarmEnvironment add the event's kind
 * and its UTF-8 text; the environment also carries the event's local time.
 */
#include "datalogger/alarm_command.h"

#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "base/program_folder.h"
#include "base/utf8_text.h"

namespace vantrel {

namespace {

// A program and its arguments: a few hundred bytes. A file far larger is not this file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

}  // namespace

AlarmCommand ParseAlarmCommand(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  // "prog\r\n-a\r\n\r\n" gives the lines "prog", "-a" and "", and the last is then dropped as a
  // trailing blank.
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else if (c != '\0') {
      line += c;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A last line without a newline still counts; an empty remainder does not.
  if (!line.empty()) lines.push_back(std::move(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  AlarmCommand command;
  if (lines.empty()) return command;
  // A blank first line gives an empty program, and so an empty command.
  command.program = lines.front();
  command.arguments.assign(lines.begin() + 1, lines.end());
  if (command.program.empty()) command.arguments.clear();  // arguments without a program run nothing
  return command;
}

std::string AlarmCommandText(const AlarmCommand& command) {
  // An empty command writes an empty file, which parses back to an empty command.
  if (command.empty()) return {};
  std::string text = command.program + '\n';
  for (const std::string& argument : command.arguments) text += argument + '\n';
  return text;
}

AlarmCommandLoad LoadAlarmCommand() {
  AlarmCommandLoad load;
  const std::string path = readPath(kAlarmCommandFileName);
  std::string error;
  const auto bytes = readWholeFile(path, kMaxFileBytes, &error);
  if (!bytes) {
    // No file: no command. Any other failure is said, so an alarm nobody hears is not a surprise.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return load;
    load.problem = error;
    return load;
  }
  // Oversized input is refused by readWholeFile at kMaxFileBytes before any parsing.
  load.command = ParseAlarmCommand(*bytes);
  return load;
}

std::optional<std::string> SaveAlarmCommand(const AlarmCommand& command) {
  std::string error;
  if (!writeFileAtomically(writePath(kAlarmCommandFileName), AlarmCommandText(command), &error)) return error;
  return std::nullopt;
}

std::vector<std::string> AlarmArguments(const AlarmCommand& command, const RunEvent& event) {
  std::vector<std::string> arguments = command.arguments;
  // Kind and text always come after the configured arguments, so the program finds them as its
  // last two.
  arguments.emplace_back(EventKindWord(event.kind));
  arguments.push_back(latin1ToUtf8(event.text));
  return arguments;
}

std::vector<std::pair<std::string, std::string>> AlarmEnvironment(const RunEvent& event, int offsetMinutes) {
  return {{"VANTREL_EVENT_KIND", std::string(EventKindWord(event.kind))},
          {"VANTREL_EVENT_TEXT", latin1ToUtf8(event.text)},
          {"VANTREL_EVENT_TIME", IsoLocalTime(event.when, offsetMinutes)}};
}

}  // namespace vantrel
