#include "link/link_keys.h"

#include <unistd.h>

namespace vantrel {

LinkKeys LinkKeys::forUser(const std::string& name) { return {name + "-" + std::to_string(getuid())}; }

}  // namespace vantrel
