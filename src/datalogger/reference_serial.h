#pragma once
// The reference standard's serial number that the records carry. It may be typed in two places:
// on the "Reference Standard" page, or in the reference channel's row of "Units Under Test" (where
// every channel's serial goes). Either counts; when both are given and differ, the operator is
// told which one the records carry instead of one being dropped in silence.
#include <string>

namespace vantrel {

// The page's serial, else the reference row's.
std::string ReferenceSerialOfRecords(const std::string& pageSerial, const std::string& rowSerial);

// The notice for two different serials; empty when they agree or one is blank.
std::string ReferenceSerialConflict(const std::string& pageSerial, const std::string& rowSerial);

}  // namespace vantrel
