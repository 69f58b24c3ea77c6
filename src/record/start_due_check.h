#pragma once
// The reference standard's due date, checked when a test starts: a standard past its due date
// stops the start, naming the standard and the date, unless the calibration-service mode
// overrides it (the override is then kept with each calibration); one due within 30 days is
// warned about. A record that cannot be reached does not stop the test.
#include <string>
#include <vector>

#include "record/record_location.h"

namespace vantrel {

struct StartDueCheck {
  std::string refusal;               // "" lets the test start
  std::string override;              // what service mode let pass, for the record
  std::vector<std::string> notices;  // for the operator, in order
};

// `recordSerial` as the records carry it (Latin-1); `today` YYYY-MM-DD, or "" for today.
StartDueCheck CheckReferenceStandardDue(const RecordLocation& location, const std::string& recordSerial,
                                        bool serviceMode, const std::string& today = "");

}  // namespace vantrel
