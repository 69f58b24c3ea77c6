#pragma once
// The program's texts are 8-bit (Latin-1), as its files hold them; a terminal, an exported file
// or a plot read elsewhere wants UTF-8.
#include <string>
#include <string_view>

namespace vantrel {

// Latin-1 bytes as UTF-8.
std::string latin1ToUtf8(std::string_view text);

}  // namespace vantrel
