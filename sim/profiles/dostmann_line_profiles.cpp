// Dostmann P600 and Brenlow RT-40: answer the byte FC with a 20-character line, channel 1 in
// characters 1 to 7 and channel 2 in characters 13 to 19, then CR LF. With vary=1 the numbers
// are signed and left-aligned in their fields ("+25.00 ").
#include <cstdio>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

class P600 final : public Profile {
 public:
  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes)
      if (static_cast<unsigned char>(c) == 0xFC) {
        char line[64];
        std::snprintf(line, sizeof line, vary ? "%-+7.2f     %-+7.2f\r\n" : "%7.3f     %7.3f\r\n", env.reading(0),
                      env.reading(1));
        out.write(line);
      }
  }
};

}  // namespace

std::vector<ProfileInfo> dostmannLineProfiles() {
  return {{{"Dostmann 600", "Brenlow RT -40"}, "FC -> two fixed-position channels",
           [](const std::string&, const Options&) { return std::make_unique<P600>(); }}};
}

}  // namespace vantrel::sim
