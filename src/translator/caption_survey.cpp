/*
 * Turns the controls of the running windows into TranslationRecord rows for the caption grid and
 * decides which rows are painted red. SurveyCaptions gives each control its current caption as
 * both original and new caption. CheckForNewCaptions instead looks each current caption up among
 * the new captions of the existing list, so captions that were already translated keep their
 * original. IsRuntimeCaption lower-cases a row's texts and tests them against the placeholder
 * rules and the fixed kRuntimeControls table.
 */
#include "translator/caption_survey.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace vantrel {
namespace {

TranslationRecord rowOf(const LiveControl& c, const std::string& original, const std::string& translated) {
  return TranslationRecord{original, translated, c.componentClass, c.ownerClass, c.name};
}

std::string lower(std::string text) {
  // The unsigned char parameter keeps Latin-1 bytes above 127 from reaching std::tolower as
  // negative values, which is undefined behaviour.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

struct RuntimeControl {
  std::string_view owner;
  std::string_view name;
};

// Controls whose captions the program sets as it runs, by owner class and name (lower case).
constexpr RuntimeControl kRuntimeControls[] = {
    {"tmainform", "toolbutton2"},       {"tmainform", "label2"},           {"tmainform", "runbuilder1"},
    {"tmainform", "zozivhelp1"},        {"tmainform", "aboutzoziv1"},      {"tsetpointwindow", "label28"},
    {"tresultsfolderwindow", "label1"}, {"tdataloggerwindow", "label15"},  {"tdataloggerwindow", "label2"},
    {"tdataloggerwindow", "label29"},   {"tdataloggerwindow", "panel14"},  {"tdataloggerwindow", "panel15"},
    {"tdataloggerwindow", "panel17"},   {"tdataloggerwindow", "bitbtn1"},  {"tviewerform", "bitbtn5"},
    {"tinterfacewindow", "button1"},    {"tselectunitswindow", "label1"},  {"tselectunitswindow", "label2"},
};

}  // namespace

std::vector<TranslationRecord> SurveyCaptions(const std::vector<LiveControl>& controls) {
  std::vector<TranslationRecord> rows;
  // Both captions start equal, so no row reads as translated yet.
  for (const LiveControl& c : controls) rows.push_back(rowOf(c, c.caption, c.caption));
  return rows;
}

std::vector<TranslationRecord> CheckForNewCaptions(const std::vector<LiveControl>& controls,
                                                   const std::vector<TranslationRecord>& work) {
  std::vector<TranslationRecord> rows;
  for (const LiveControl& c : controls) {
    // The search runs backwards, so the last matching entry of work wins. The match is by caption
    // text alone: two controls both showing "OK" take the original and new caption of the same
    // entry, but each keeps its own class, owner and name from rowOf.
    const auto last = std::find_if(work.rbegin(), work.rend(),
                                   [&](const TranslationRecord& r) { return r.newCaption == c.caption; });
    rows.push_back(last == work.rend() ? rowOf(c, c.caption, c.caption)
                                       : rowOf(c, last->originalCaption, last->newCaption));
  }
  return rows;
}

bool IsRuntimeCaption(const TranslationRecord& row) {
  const std::string original = lower(row.originalCaption);
  // The test runs on the lower-cased text, so "Spare" and "SPARE" also match "spare".
  if (original.empty() || original == "-" || original.find("spare") != std::string::npos) return true;
  const std::string owner = lower(row.ownerClass), name = lower(row.componentName);
  // The table is stored in lower case, so the owner and name are lower-cased first: "TMainForm"
  // and "Label2" match {"tmainform", "label2"}.
  return std::any_of(std::begin(kRuntimeControls), std::end(kRuntimeControls),
                     [&](const RuntimeControl& r) { return r.owner == owner && r.name == name; });
}

}  // namespace vantrel
