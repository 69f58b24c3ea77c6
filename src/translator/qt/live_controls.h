#pragma once
// The translatable controls of every window the static caption file may rename, in window and
// component order: what the translator lists when there is no caption file yet, and what "Check
// for New Captions" compares with its list.
#include <vector>

#include "translator/caption_survey.h"

namespace vantrel {

std::vector<LiveControl> LiveTranslatableControls();

}  // namespace vantrel
