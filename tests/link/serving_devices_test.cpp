// The transmitter's serving options and the window classes that select them.
#include <gtest/gtest.h>

#include <set>

#include "link/serving_devices.h"
#include "link/transmitter_state.h"

namespace vantrel {
namespace {

// Each window class must map to a non-negative option whose caption matches. Both Brenlow Block
// windows expect the same caption.
TEST(ServingDevices, EachServingWindowSelectsItsOption) {
  const struct {
    const char* windowClass;
    const char* option;
  } cases[] = {
      {"TBrenlowBathWindow", "Brenlow Block"},      {"TBrenlowAdvancedWindow", "Brenlow Block"},
      {"TRT37Window", "Brenlow RT-37"},             {"TDravikWindow", "Brenlow Dravik"},
      {"TOlvexWindow", "Brenlow Olvex"},            {"TCropico3001Window", "Cropico 3000"},
      {"TDravikSBWindow", "Brenlow Dravik + S'Boxes"}, {"TOlvexSBWindow", "Brenlow Olvex + S'Boxes"},
      {"TRT52Window", "Brenlow RT-52"},
  };
  for (const auto& c : cases) {
    const int option = ServingOption(c.windowClass);
    ASSERT_GE(option, 0) << c.windowClass;
    EXPECT_EQ(ServingOptionCaptions()[option], c.option) << c.windowClass;
  }
  // An unknown class gives -1, and so does a class name that differs only in letter case.
  EXPECT_EQ(ServingOption("TDostmann600Window"), -1);
  EXPECT_EQ(ServingOption("trt37window"), -1);  // class names are exact
  // ServingDevices() must hold exactly as many entries as the table has cases, nine, so a new
  // serving device needs a case here.
  EXPECT_EQ(ServingDevices().size(), std::size(cases));
}

TEST(TransmitterState, OptionsExcludeEachOtherAndAnUntickedBoxClearsOnlyItsOwn) {
  TransmitterState t;
  EXPECT_FALSE(t.serving());
  // While nothing is served, mainCaption returns its argument unchanged. Selecting an option
  // appends " Server: " and that option's caption.
  EXPECT_EQ(t.mainCaption("Brenlow Vantrel"), "Brenlow Vantrel");
  t.setOption(ServingOption("TRT37Window"), true);
  EXPECT_EQ(t.mainCaption("Brenlow Vantrel"), "Brenlow Vantrel Server: Brenlow RT-37");
  t.setOption(ServingOption("TOlvexWindow"), true);
  EXPECT_EQ(t.servingCaption(), "Brenlow Olvex");
  // Unticking an option other than the selected one leaves the selection alone.
  t.setOption(ServingOption("TRT37Window"), false);  // not the selected one
  EXPECT_EQ(t.servingCaption(), "Brenlow Olvex");
  t.setOption(ServingOption("TOlvexWindow"), false);
  EXPECT_FALSE(t.serving());
  // Options -1 and 8 must leave serving off.
  t.setOption(-1, true);
  t.setOption(8, true);
  EXPECT_FALSE(t.serving());
}

TEST(TransmitterState, CopiedGridTakesTheRowCountAndFiveColumns) {
  TransmitterState t;
  // A fresh grid has ten rows.
  EXPECT_EQ(t.grid().size(), 10u);
  // The copy keeps both rows but cuts each row to five cells, dropping "Enable" and the extra
  // column.
  t.copyGrid({{"Channel", "Value", "Units", "Time", "Date", "Enable", "x"}, {"CH1", "20.1", "C", "t", "d", "TRUE", ""}});
  ASSERT_EQ(t.grid().size(), 2u);
  EXPECT_EQ(t.grid()[1], (std::vector<std::string>{"CH1", "20.1", "C", "t", "d"}));
}

}  // namespace
}  // namespace vantrel
