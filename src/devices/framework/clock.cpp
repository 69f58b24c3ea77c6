/*
 * Gives the engines a steady millisecond count for intervals and the local wall time as a day
 * number.
 */
#include "devices/framework/clock.h"

#include <chrono>
#include <ctime>

#include "devices/framework/date_time.h"

namespace vantrel {

std::int64_t SystemClock::nowMs() const {
  using namespace std::chrono;
  // The steady clock means a change to the system time neither fires nor delays a time-out.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::now() const {
  using namespace std::chrono;
  auto t = system_clock::now();
  std::time_t secs = system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  // The milliseconds come from the same system_clock reading as the seconds, so the two stay
  // consistent.
  int ms = static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
  return encodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, ms);
}

}  // namespace vantrel
