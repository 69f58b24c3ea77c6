/*
 * Installs a handler for each ending signal that still has its default action. The handler writes
 * the signal's line and the seconds since reportEndingSignals was called to standard error, then
 * ends the program as the signal would have.
 */
#include "app/main/ending_signals.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace vantrel {

namespace {

std::time_t startedAt = 0;

struct EndingSignal {
  int number;
  const char* line;  // what the terminal is told
};

constexpr EndingSignal kEndingSignals[] = {
    {SIGSEGV, "vantrel: stopped by a fault inside the program (SIGSEGV)"},
    {SIGBUS, "vantrel: stopped by a fault inside the program (SIGBUS)"},
    {SIGFPE, "vantrel: stopped by a fault inside the program (SIGFPE)"},
    {SIGILL, "vantrel: stopped by a fault inside the program (SIGILL)"},
    {SIGABRT, "vantrel: stopped by a fault inside the program (SIGABRT)"},
    {SIGTERM, "vantrel: ended from outside (SIGTERM)"},
    {SIGHUP, "vantrel: ended because its terminal closed (SIGHUP)"},
    {SIGINT, "vantrel: ended by Ctrl-C (SIGINT)"},
};

// Only async-signal-safe calls: write, time and signal, digits made by hand.
void writeText(const char* text) { [[maybe_unused]] auto n = ::write(STDERR_FILENO, text, std::strlen(text)); }

// Digits are filled from the end of the buffer backward: 125 gives '5', '2', '1', and the text
// printed is "125". The do-while still writes "0" for zero.
void writeNumber(long value) {
  char digits[24];
  int at = sizeof digits;
  digits[--at] = '\0';
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && at > 0);
  writeText(digits + at);
}

void onEndingSignal(int number) {
  for (const EndingSignal& s : kEndingSignals)
    if (s.number == number) writeText(s.line);
  writeText(" after ");
  writeNumber(static_cast<long>(std::time(nullptr) - startedAt));
  writeText(" s\n");
  // Restoring the default action and raising the signal again makes the exit status, and any core
  // dump, those of the signal itself.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

void reportEndingSignals() {
  startedAt = std::time(nullptr);
  for (const EndingSignal& s : kEndingSignals) {
    // A handler already there (a sanitizer's, with its own report) keeps the signal.
    struct sigaction before {};
    if (sigaction(s.number, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND returns the signal to its default action once the handler is entered, so the
    // same signal arriving again ends the program at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(s.number, &action, nullptr);
  }
}

}  // namespace vantrel
