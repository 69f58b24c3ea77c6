// The settings table: the page's list and the setter come from the same rows, check rows read
// every on/off form stored files hold and hand the instrument the file's own form.
#include <gtest/gtest.h>

#include "devices/framework/setting_table.h"

namespace vantrel {
namespace {

// parseOnOff takes only the exact forms "TRUE", "true", "1" and their false mates; mixed case,
// padding or other words give an empty optional, while onOffText writes the upper-case form.
TEST(OnOff, ReadsEveryStoredFormAndNothingElse) {
  struct Case { std::string_view text; std::optional<bool> expected; };
  const Case cases[] = {{"TRUE", true}, {"true", true}, {"1", true},     {"FALSE", false}, {"false", false},
                        {"0", false},   {"", {}},       {"True", {}},    {"yes", {}},      {"2", {}},
                        {" TRUE", {}},  {"TRUE ", {}},  {"on", {}}};
  for (const Case& c : cases) EXPECT_EQ(parseOnOff(c.text), c.expected) << "\"" << c.text << "\"";
  EXPECT_EQ(onOffText(true), "TRUE");
  EXPECT_EQ(onOffText(false), "FALSE");
}

// State the table reads and writes; expanded both lists the "Expansion" row and swaps Port's
// second choice.
struct Box {
  bool heater = false;
  std::string mode = "Slow";
  std::string note;
  std::string port = "COM1";
  bool expanded = false;
};

// A function-local static, so the table is built once on first call and shared by every test; each
// row shows one feature: fixed or state-dependent choices, a label, an enabled gate, a row with no
// setter, an open choice and a row listed only when expanded.
const SettingTable<Box>& boxTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<Box>;
  static const SettingTable<Box> table({
      R{.name = "Heater", .kind = K::Check,
       .get = [](const Box& b) { return onOffText(b.heater); },
       .set = [](Box& b, const std::string& v) { b.heater = v == "TRUE"; return true; }},
      R{.name = "Mode", .kind = K::Choice, .choices = {"Slow", "Fast"},
       .get = [](const Box& b) { return b.mode; },
       .set = [](Box& b, const std::string& v) { b.mode = v; return true; },
       .label = "Ramp mode"},
      R{.name = "Note", .kind = K::Text,
       .get = [](const Box& b) { return b.note; },
       .set = [](Box& b, const std::string& v) { if (v.size() > 4) return false; b.note = v; return true; },
       .enabled = [](const Box& b) { return b.heater; }},
      R{.name = "Derived", .kind = K::Text, .get = [](const Box& b) { return b.mode + "!"; }},
      R{.name = "Port", .kind = K::Choice,
       .get = [](const Box& b) { return b.port; },
       .set = [](Box& b, const std::string& v) { b.port = v; return true; },
       .choicesOf = [](const Box& b) { return std::vector<std::string>{"COM1", b.expanded ? "COM9" : "COM2"}; },
       .openChoice = true},
      R{.name = "Expansion", .kind = K::Choice, .choices = {"A", "B"},
       .get = [](const Box&) { return std::string("A"); },
       .set = [](Box&, const std::string&) { return true; },
       .listed = [](const Box& b) { return b.expanded; }},
  });
  return table;
}

TEST(SettingTable, ListsEachRowWithItsValueLabelAndState) {
  Box box;
  const auto list = boxTable().describe(box);
  ASSERT_EQ(list.size(), 5u);  // "Expansion" is not listed while the box has none
  EXPECT_EQ(list[0].name, "Heater");
  EXPECT_EQ(list[0].value, "FALSE");
  EXPECT_EQ(list[1].label, "Ramp mode");
  EXPECT_EQ(list[1].choices, (std::vector<std::string>{"Slow", "Fast"}));
  EXPECT_FALSE(list[2].enabled);  // the note waits for the heater
  EXPECT_EQ(list[3].value, "Slow!");
  // Derived has no setter, so it is neither settable nor enabled.
  EXPECT_FALSE(list[3].settable);
  EXPECT_FALSE(list[3].enabled);
  EXPECT_TRUE(list[0].settable);
  box.expanded = true;
  box.heater = true;
  const auto more = boxTable().describe(box);
  ASSERT_EQ(more.size(), 6u);
  EXPECT_TRUE(more[2].enabled);
  // Index 4 is Port; with expanded set, choicesOf gives COM9 in place of COM2.
  EXPECT_EQ(more[4].choices, (std::vector<std::string>{"COM1", "COM9"}));
}

TEST(SettingTable, SetsOnlyWhatARowTakes) {
  const auto& t = boxTable();
  struct Case { std::string name, value; bool taken; };
  // Choices match exactly ("fast" fails), an open choice takes "COM7" though it is not offered,
  // the Note setter refuses five characters, and an unlisted row or unknown name is refused.
  const Case cases[] = {
      {"Heater", "1", true},        {"Heater", "true", true},  {"Heater", "yes", false},
      {"Mode", "Fast", true},       {"Mode", "fast", false},   {"Mode", "", false},
      {"Note", "abcd", true},       {"Note", "abcde", false},  {"Derived", "Slow!", false},
      {"Port", "COM7", true},       {"Expansion", "A", false}, {"Nothing", "1", false},
  };
  for (const Case& c : cases) {
    // A fresh Box per case keeps one case's value out of the next.
    Box box;
    EXPECT_EQ(t.set(box, c.name, c.value), c.taken) << c.name << "=" << c.value;
  }
  Box box;
  // The Heater setter only matches "TRUE", so "1" turning the heater on shows the table hands
  // check rows the upper-case form.
  ASSERT_TRUE(t.set(box, "Heater", "1"));
  EXPECT_TRUE(box.heater);
  ASSERT_TRUE(t.set(box, "Heater", "false"));
  EXPECT_FALSE(box.heater);
  EXPECT_FALSE(t.set(box, "Mode", "Medium"));
  EXPECT_EQ(box.mode, "Slow");  // a refused value leaves the state as it was
  box.expanded = true;
  // Once expanded, the listed Expansion row takes a value.
  EXPECT_TRUE(t.set(box, "Expansion", "B"));
}

}  // namespace
}  // namespace vantrel
