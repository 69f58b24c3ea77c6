#pragma once
#include <string>

namespace vantrel {

// Warning text a scanning window shows for a failed open.
std::string openFailureText(int code);

// The whole message for a failed open: the fixed text (message 14 or openFailureText), then the
// port that failed and the system's reason, so that the user can tell which port and why.
std::string openFailureMessage(const std::string& text, const std::string& port, const std::string& reason);

}  // namespace vantrel
