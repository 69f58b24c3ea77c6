// Two minimal instruments that exercise the framework: a line instrument that answers "READ?"
// with a text value, and a binary instrument that answers "r" with an ACK and a little-endian
// float.
#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

class TestLine final : public LineProfile {
 public:
  void onCommand(const std::string& command, Output& out) override {
    if (command == "READ?") out.write("+" + fixed(env.reading(), 3) + "\r\n");
  }
};

class TestBinary final : public Profile {
 public:
  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes)
      if (c == 'r') out.write(std::string(1, '\x06') + floatBytesLE(static_cast<float>(env.reading())));
  }
};

}  // namespace

std::vector<ProfileInfo> testProfiles() {
  return {
      {{"test-line"}, "framework test: READ? -> +25.000 CR LF",
       [](const std::string&, const Options&) { return std::make_unique<TestLine>(); }},
      {{"test-binary"}, "framework test: r -> ACK + float LE",
       [](const std::string&, const Options&) { return std::make_unique<TestBinary>(); }},
  };
}

}  // namespace vantrel::sim
