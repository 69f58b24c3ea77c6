#pragma once
// The rows of the "Menus and Static Captions" grid built from the running program's controls,
// and which rows the editor marks as captions the program rewrites while it runs.
#include <string>
#include <vector>

#include "base/text_tables.h"

namespace vantrel {

// A translatable control of a live window, as the survey sees it.
struct LiveControl {
  std::string name;            // component name, e.g. "ToolButton6"
  std::string componentClass;  // e.g. "TToolButton"
  std::string ownerClass;      // e.g. "TMainForm"
  std::string caption;         // its caption now
};

// One row per control, original and new caption both its current caption (no caption file yet).
std::vector<TranslationRecord> SurveyCaptions(const std::vector<LiveControl>& controls);

// "Check for New Captions": one row per control. A control whose current caption equals the new
// caption of entries of `work` takes the original and new caption of the last such entry (it has
// been translated already); any other control is new and takes its current caption for both.
std::vector<TranslationRecord> CheckForNewCaptions(const std::vector<LiveControl>& controls,
                                                   const std::vector<TranslationRecord>& work);

// True for a row painted red: an original caption containing "spare" (any case), empty or "-",
// or a control whose caption the program sets while it runs (a translation of it would not last).
bool IsRuntimeCaption(const TranslationRecord& row);

}  // namespace vantrel
