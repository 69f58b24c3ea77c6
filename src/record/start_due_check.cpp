/*
 * Turns the record's view of the reference standard into what Start does: nothing, a notice, a
 * refusal, or an override in service mode. It opens a connection to the record of its own for this
 * one lookup. A failure to open or to query only adds a notice and never refuses the start.
 */
#include "record/start_due_check.h"

#include "base/utf8_text.h"
#include "record/record_connection.h"
#include "record/reference_standards.h"

namespace vantrel {

StartDueCheck CheckReferenceStandardDue(const RecordLocation& location, const std::string& recordSerial,
                                        bool serviceMode, const std::string& today) {
  StartDueCheck check;
  const std::string serial = latin1ToUtf8(recordSerial);
  if (serial.empty()) return check;
  std::string problem;
  auto record = RecordConnection::open(location, problem);
  if (!record) {
    check.notices.push_back(problem + "; the due date of the reference standard " + serial + " is not checked");
    return check;
  }
  const StartCheck start = CheckStandardAtStart(*record, serial, today.empty() ? TodayText() : today, problem);
  if (!problem.empty()) {
    check.notices.push_back(problem + "; the due date of the reference standard " + serial + " is not checked");
    return check;
  }
  if (start.message.empty()) return check;
  // In service mode an overdue standard gives no refusal, so the test starts, and the override
  // text is kept beside the notice.
  if (!start.overdue) {
    check.notices.push_back(start.message);
  } else if (serviceMode) {
    check.override = "service mode: " + start.message;
    check.notices.push_back("Service mode overrides: " + start.message);
  } else {
    check.refusal = start.message;
    check.notices.push_back(start.message);
  }
  return check;
}

}  // namespace vantrel
