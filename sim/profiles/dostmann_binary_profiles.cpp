// Dostmann ATP4200 and DDM1000: binary commands without terminator.
//   62 "b"          -> 16-byte serial number text
//   64 "d"          -> one byte, the number of channels (2)
//   77 ch 01        -> ACK (select channel 0 or 1)
//   75 uu           -> ACK (units of the selected channel: 0 probe, 1 Celsius, 2 kelvin,
//                      3 Fahrenheit)
//   68 ch           -> ACK + little-endian float of channel ch in its units
// Options: "nak=N" answers every Nth read with a lone NAK instead.
#include <cstdlib>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;

// A platinum resistance thermometer's resistance at t (Callendar-Van Dusen above 0 C).
double pt100(double t) { return 100.0 * (1.0 + 3.9083e-3 * t - 5.775e-7 * t * t); }

class Atp4200 final : public Profile {
 public:
  explicit Atp4200(const Options& options) {
    if (auto it = options.find("nak"); it != options.end()) nakEvery_ = std::atoi(it->second.c_str());
  }

  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes) {
      pending_ += c;
      handle(out);
    }
  }

 private:
  // Answers the command at the front of pending_ once all its bytes are there.
  void handle(Output& out) {
    const unsigned char op = static_cast<unsigned char>(pending_[0]);
    std::size_t length = 1;
    if (op == 0x77) length = 3;
    else if (op == 0x75 || op == 0x68) length = 2;
    else if (op != 0x62 && op != 0x64) {
      pending_.clear();  // not a command: the instrument ignores it
      return;
    }
    if (pending_.size() < length) return;
    const std::string cmd = pending_;
    pending_.clear();
    switch (op) {
      case 0x62: out.write("ATP4200 SN123456", 40); break;
      case 0x64: out.write(std::string(1, '\x02'), 20); break;
      case 0x77:
        selected_ = cmd[1] & 1;
        out.write(std::string(1, kAck), 20);
        break;
      case 0x75:
        units_[selected_] = static_cast<unsigned char>(cmd[1]) & 3;
        out.write(std::string(1, kAck), 20);
        break;
      case 0x68: {
        const int channel = cmd[1] & 1;
        if (nakEvery_ > 0 && ++reads_ % nakEvery_ == 0) {
          out.write(std::string(1, kNak), 20);
          break;
        }
        const double t = env.reading(channel);
        double v = t;
        switch (units_[channel]) {
          case 0: v = pt100(t); break;
          case 2: v = t + 273.15; break;
          case 3: v = t * 9.0 / 5.0 + 32.0; break;
          default: break;
        }
        // vary=1: a status byte other than ACK leads the float.
        out.write(std::string(1, vary ? '\x02' : kAck) + floatBytesLE(static_cast<float>(v)), 60);
        break;
      }
    }
  }

  std::string pending_;
  int selected_ = 0;
  int units_[2] = {1, 1};
  int nakEvery_ = 0;
  int reads_ = 0;
};

}  // namespace

std::vector<ProfileInfo> dostmannBinaryProfiles() {
  return {{{"Dostmann ATP4200", "Dostmann DDM1000"},
           "binary step machine: b d w u h, ACK + float LE (option nak=N; vary=1: status 02 + float)",
           [](const std::string&, const Options& o) { return std::make_unique<Atp4200>(o); }}};
}

}  // namespace vantrel::sim
