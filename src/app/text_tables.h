#pragma once
// The four indexed text tables. Texts are Latin-1 byte strings; callers look a text up each time
// they show it so that a loaded translation takes effect everywhere.
#include <string>

namespace vantrel {

// Current text of entry n; an empty string for an index outside the table.
const std::string& Message(int n);
const std::string& Caption(int n);
const std::string& PropertyCaption(int n);
const std::string& BalloonTip(int n);

}  // namespace vantrel
