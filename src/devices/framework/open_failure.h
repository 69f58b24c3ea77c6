#pragma once
#include <string>

namespace vantrel {

// Warning text a scanning window shows for a failed open.
std::string openFailureText(int code);

}  // namespace vantrel
