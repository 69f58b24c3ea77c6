// Jofra DTI-1000: one-byte commands.
//   "h" -> 33 bytes: "h" and the identity, padded with spaces
//   "a" -> 9 bytes: "a", then the resistances of channels A and B as big-endian floats
//   "b" -> 9 bytes: "b", then the temperatures of channels A and B as big-endian floats
// With vary=1 the first byte of an "a"/"b" reply is a status byte ("0") instead of the command.
#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

double pt100(double t) { return 100.0 * (1.0 + 3.9083e-3 * t - 5.775e-7 * t * t); }

class JofraDti final : public Profile {
 public:
  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes) {
      if (c == 'h') {
        std::string id = "hJOFRA DTI-1000 V2.01 SN 0412345";
        id.resize(33, ' ');
        out.write(id, 80);
      } else if (c == 'a' || c == 'b') {
        const double ta = env.reading(0), tb = env.reading(1);
        const double a = c == 'a' ? pt100(ta) : ta;
        const double b = c == 'a' ? pt100(tb) : tb;
        out.write(std::string(1, vary ? '0' : c) + floatBytesBE(static_cast<float>(a)) + floatBytesBE(static_cast<float>(b)), 40);
      }
    }
  }
};

}  // namespace

std::vector<ProfileInfo> jofraDtiProfiles() {
  return {{{"Jofra DTI-1000"}, "h -> identity; a/b -> status + two floats BE (vary=1: status byte \"0\")",
           [](const std::string&, const Options&) { return std::make_unique<JofraDti>(); }}};
}

}  // namespace vantrel::sim
