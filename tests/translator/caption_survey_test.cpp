// "Check for New Captions" and the rows the captions grid marks in red.
#include <gtest/gtest.h>

#include "translator/caption_survey.h"

namespace vantrel {
namespace {

TEST(CheckForNewCaptions, KeepsTranslationsMadeAndListsNewControlsWithTheirOwnCaption) {
  // The fields are, in order: original caption, new caption, control class, owner class and
  // component name.
  const std::vector<TranslationRecord> work = {
      {"&Interface", "&Schnittstelle", "TToolButton", "TMainForm", "ToolButton1"},
      {"Start", "Starten", "TButton", "TDataloggerWindow", "Button1"},
      {"Begin", "Starten", "TButton", "TViewerForm", "Button9"},  // the later entry wins
  };
  // Each live control gives its component name, class, owner class and current caption, the last
  // of which may already be translated.
  const std::vector<LiveControl> controls = {
      {"ToolButton1", "TToolButton", "TMainForm", "&Schnittstelle"},  // translated by the file
      {"Button1", "TButton", "TDataloggerWindow", "Starten"},
      {"Label7", "TLabel", "TDataloggerWindow", "New label"},          // added since the last save
  };
  const std::vector<TranslationRecord> rows = CheckForNewCaptions(controls, work);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (TranslationRecord{"&Interface", "&Schnittstelle", "TToolButton", "TMainForm", "ToolButton1"}));
  // Button1's live caption "Starten" is the new caption of two work rows. The later one ("Begin")
  // supplies the original caption, while the class, owner and name come from the live control.
  EXPECT_EQ(rows[1], (TranslationRecord{"Begin", "Starten", "TButton", "TDataloggerWindow", "Button1"}));
  // No work row has "New label" as its new caption, so the control's own caption fills both
  // caption fields.
  EXPECT_EQ(rows[2], (TranslationRecord{"New label", "New label", "TLabel", "TDataloggerWindow", "Label7"}));
}

TEST(SurveyCaptions, OneRowPerControlWithItsCaptionAsOriginalAndNew) {
  const auto rows = SurveyCaptions({{"Exit1", "TMenuItem", "TMainForm", "E&xit"}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (TranslationRecord{"E&xit", "E&xit", "TMenuItem", "TMainForm", "Exit1"}));
}

TEST(IsRuntimeCaption, MarksSpareEmptyDashAndRuntimeControls) {
  struct Case {
    TranslationRecord row;
    bool red;
  };
  // The cases are: a "Spare " prefix, an empty caption, a "-" separator, and owner and name
  // matched regardless of letter case (ToolButton2 but not ToolButton1). Button1 is red on
  // TInterfaceWindow and not on TViewerForm, so the runtime list depends on the owner class too.
  const Case cases[] = {
      {{"Spare 3", "x", "TLabel", "TMainForm", "Label9"}, true},
      {{"", "", "TLabel", "TMainForm", "Label9"}, true},
      {{"-", "-", "TMenuItem", "TMainForm", "N1"}, true},
      {{"Datalogger", "x", "TToolButton", "tmainform", "TOOLBUTTON2"}, true},
      {{"Datalogger", "x", "TToolButton", "TMainForm", "ToolButton1"}, false},
      {{"Remove", "x", "TButton", "TInterfaceWindow", "Button1"}, true},
      {{"Remove", "x", "TButton", "TViewerForm", "Button1"}, false},
  };
  // The component and owner are streamed so that a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(IsRuntimeCaption(c.row), c.red) << c.row.componentName << " " << c.row.ownerClass;
}

}  // namespace
}  // namespace vantrel
