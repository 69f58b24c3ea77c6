// Dry-block calibrators, the pressure controller and the Kestra, on the thermal model of
// thermal_source.h (options tau, time-scale). Each answers its own wire form:
//  Techne:  "T" (no terminator) -> "TB25.00" CR LF; "S+0030.50" CR LF (or "o...") sets and
//           answers "S30.50" CR LF with the letter it got.
//  Tecal:   STX "I0000000" ETX -> identification line; STX "s0000000" ETX -> "s=2500" CR LF;
//           STX "A0000000" ETX -> "A=2498" CR LF (hundredths); STX "S" + 8 hex digits (the four
//           bytes of hundredths, least significant first) + ETX sets, no answer.
//  Jofra:   frames 00 cmd data CRC-16 EOT with 04/1B escaped: 01 connect and 04 set-point (float,
//           most significant byte first) are acknowledged with an empty frame of their command;
//           03 read -> 00 03 set-point block-temperature (floats).
//  ASL:     "L01S?*" / "L01M?*" -> "L01S" + 4 digits + code + "0*" (code: decimals, +5 when
//           negative); "L01S#dddd" + code + "*" sets tenths (code 1 positive, 6 negative);
//           "L01SI*" is taken.
//  Druck:   "*00SN?" -> "*00SN=DBC0417" LF CR; "*00OP?" / "*00OR?" -> "*00OP=25.000" LF CR;
//           "*00OP=30.5" sets and answers "*00OP=OK" LF CR. Commands end with CR LF.
//  Mensor:  "Setpt?" -> " 25.000" CR LF; "A?" -> " 24.998" CR LF; "Setpt 30.5" sets; "Vent"
//           and "Control" are taken. Commands end with CR.
//  Kestra:  STX "GT" CR LF -> "GT00 +25.00000" CR LF; STX "PG" CR LF -> "PG +25.00000" CR LF;
//           STX "ST0+30.50000" CR LF sets and answers "ST0" CR LF.
// Set-points the instrument cannot read are ignored, as a real one would.
// With vary=1 (forms the protocols leave open): the Techne signs its values and keeps one decimal
// ("TB+25.0"), the Tecal signs its hundredths ("s=+2500"), the ASL ends its replies with another
// unused digit, the Druck signs its values after a blank, the Mensor signs them, and the Kestra's
// "GT" line carries another status ("GT07").
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sim/profiles/families.h"
#include "sim/profiles/thermal_source.h"

namespace vantrel::sim {

namespace {

constexpr std::int64_t kReplyDelayMs = 50;

long long hundredthsOf(double v) { return std::llround(v * 100.0); }

// "+25.0": a sign and one decimal.
std::string signed1(double v) { return (v >= 0 ? "+" : "") + fixed(v, 1); }

class TechneBlock final : public ThermalSource {
 public:
  using ThermalSource::ThermalSource;
  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes) {
      if (line_.empty() && c == 'T') {
        out.write("TB" + (vary ? signed1(processValue()) : fixed(processValue(), 2)) + "\r\n", kReplyDelayMs);
      } else if (c == '\n') {
        answer(line_, out);
        line_.clear();
      } else if (line_.size() < 64) {
        line_ += c;
      }
    }
  }

 protected:
  void answer(const std::string& command, Output& out) override {
    std::string text = command;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    double v = 0;
    if (text.size() == 9 && (text[0] == 'S' || text[0] == 'o') && (text[1] == '+' || text[1] == '-') &&
        instrumentNumber(text.substr(2), v)) {
      setSetpoint(text[1] == '-' ? -v : v);
      out.write(text.substr(0, 1) + (vary ? signed1(setpoint()) : fixed(setpoint(), 2)) + "\r\n", kReplyDelayMs);
    }
  }

 private:
  std::string line_;
};

class Tecal700 final : public ThermalSource {
 public:
  std::string hundredthsText(double v) const {
    const long long n = hundredthsOf(v);
    return (vary && n >= 0 ? "+" : "") + std::to_string(n);
  }

  using ThermalSource::ThermalSource;
  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes) {
      if (c == '\x02') {
        frame_.assign(1, c);
      } else if (c == '\x03' && !frame_.empty()) {
        answer(frame_.substr(1), out);
        frame_.clear();
      } else if (!frame_.empty() && frame_.size() < 32) {
        frame_ += c;
      }
    }
  }

 protected:
  void answer(const std::string& body, Output& out) override {
    if (body == "I0000000") {
      out.write("TECAL 700 SIMULATED\r\n", kReplyDelayMs);
    } else if (body == "s0000000") {
      out.write("s=" + hundredthsText(setpoint()) + "\r\n", kReplyDelayMs);
    } else if (body == "A0000000") {
      out.write("A=" + hundredthsText(processValue()) + "\r\n", kReplyDelayMs);
    } else if (body.size() == 9 && body[0] == 'S') {
      std::uint32_t n = 0;
      for (int byte = 3; byte >= 0; --byte) {
        unsigned part = 0;
        if (std::sscanf(body.substr(1 + 2 * byte, 2).c_str(), "%2X", &part) != 1) return;
        n = n << 8 | part;
      }
      setSetpoint(static_cast<std::int32_t>(n) / 100.0);
    }
  }

 private:
  std::string frame_;
};

// CRC-16 (polynomial 8005, initial 0) from a table, as the block's firmware would compute it.
std::uint16_t buypassCrc(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      std::uint16_t r = static_cast<std::uint16_t>(i << 8);
      for (int b = 0; b < 8; ++b) r = static_cast<std::uint16_t>((r & 0x8000) ? (r << 1) ^ 0x8005 : r << 1);
      t[i] = r;
    }
    return t;
  }();
  std::uint16_t crc = 0;
  for (char c : bytes) crc = static_cast<std::uint16_t>((crc << 8) ^ table[((crc >> 8) ^ static_cast<std::uint8_t>(c)) & 0xFF]);
  return crc;
}

class JofraBlock final : public ThermalSource {
 public:
  using ThermalSource::ThermalSource;
  void onInput(std::string_view bytes, Output& out) override {
    for (char c : bytes) {
      const auto b = static_cast<std::uint8_t>(c);
      if (b == 0x04) {
        if (!broken_) answer(plain_, out);
        plain_.clear();
        escaped_ = broken_ = false;
      } else if (escaped_) {
        escaped_ = false;
        if (b == 0xFC) plain_ += '\x04';
        else if (b == 0xE5) plain_ += '\x1B';
        else broken_ = true;
      } else if (b == 0x1B) {
        escaped_ = true;
      } else if (plain_.size() < 64) {
        plain_ += c;
      }
    }
  }

 protected:
  void answer(const std::string& plain, Output& out) override {
    if (plain.size() < 4 || plain[0] != 0) return;
    const std::string body = plain.substr(0, plain.size() - 2);
    const auto crc = static_cast<std::uint16_t>(static_cast<std::uint8_t>(plain[plain.size() - 2]) << 8 |
                                                static_cast<std::uint8_t>(plain.back()));
    if (buypassCrc(body) != crc) return;
    const char command = body[1];
    if (command == 0x03 && body.size() == 2) {
      reply(std::string("\x00\x03", 2) + floatBytesBE(static_cast<float>(setpoint())) +
                floatBytesBE(static_cast<float>(processValue())),
            out);
    } else if (command == 0x04 && body.size() == 6) {
      std::string le(body.rbegin(), body.rbegin() + 4);
      float v = 0;
      std::memcpy(&v, le.data(), 4);  // the host is little-endian
      if (std::isfinite(v)) setSetpoint(v);
      reply(body.substr(0, 2), out);
    } else if (command == 0x01 && body.size() == 2) {
      reply(body, out);
    }
  }

 private:
  static void reply(const std::string& body, Output& out) {
    const std::uint16_t crc = buypassCrc(body);
    std::string plain = body;
    plain += static_cast<char>(crc >> 8);
    plain += static_cast<char>(crc & 0xFF);
    std::string wire;
    for (char c : plain) {
      if (c == '\x04') wire += "\x1B\xFC";
      else if (c == '\x1B') wire += "\x1B\xE5";
      else wire += c;
    }
    out.write(wire + '\x04', kReplyDelayMs);
  }

  std::string plain_;
  bool escaped_ = false, broken_ = false;
};

class AslBlock final : public ThermalSource {
 public:
  explicit AslBlock(const Options& options) : ThermalSource(options, '*') {}

 protected:
  // Four digits and a code: as many decimals as fit, +5 when negative.
  static std::string encoded(double v) {
    for (int decimals = 3; decimals >= 0; --decimals) {
      const long long d = std::llround(std::abs(v) * std::pow(10.0, decimals));
      if (d > 9999) continue;
      char buf[48];
      std::snprintf(buf, sizeof buf, "%04lld%d0", d, decimals + (v < 0 && d != 0 ? 5 : 0));
      return buf;
    }
    return "99990";
  }
  void answer(const std::string& command, Output& out) override {
    // The reply's last digit before "*" is not part of the value.
    const auto last = [this](std::string e) {
      if (vary) e.back() = '7';
      return e;
    };
    if (command == "L01S?") {
      out.write("L01S" + last(encoded(setpoint())) + "*", kReplyDelayMs);
    } else if (command == "L01M?") {
      out.write("L01M" + last(encoded(processValue())) + "*", kReplyDelayMs);
    } else if (command.size() == 10 && command.starts_with("L01S#")) {
      double tenths = 0;
      const char code = command[9];
      if (!instrumentNumber(command.substr(5, 4), tenths) || (code != '1' && code != '6')) return;
      setSetpoint((code == '6' ? -tenths : tenths) / 10.0);
    }
  }
};

class DruckBlock final : public ThermalSource {
 public:
  explicit DruckBlock(const Options& options) : ThermalSource(options, '\n') {}

 protected:
  std::string shown(double v) const { return (vary ? (v >= 0 ? " +" : " ") : "") + fixed(v, 3); }
  void answer(const std::string& command, Output& out) override {
    double v = 0;
    if (command == "*00SN?") out.write("*00SN=DBC0417\n\r", kReplyDelayMs);
    else if (command == "*00OP?") out.write("*00OP=" + shown(setpoint()) + "\n\r", kReplyDelayMs);
    else if (command == "*00OR?") out.write("*00OR=" + shown(processValue()) + "\n\r", kReplyDelayMs);
    else if (command.starts_with("*00OP=") && instrumentNumber(command.substr(6), v)) {
      setSetpoint(v);
      out.write("*00OP=OK\n\r", kReplyDelayMs);
    }
  }
};

class MensorController final : public ThermalSource {
 public:
  using ThermalSource::ThermalSource;

 protected:
  void answer(const std::string& command, Output& out) override {
    double v = 0;
    const char* lead = vary ? "+" : " ";
    if (command == "Setpt?") out.write(lead + fixed(setpoint(), 3) + "\r\n", kReplyDelayMs);
    else if (command == "A?") out.write(lead + fixed(processValue(), 3) + "\r\n", kReplyDelayMs);
    else if (command.starts_with("Setpt ") && instrumentNumber(command.substr(6), v)) setSetpoint(v);
  }
};

class KestraCalibrator final : public ThermalSource {
 public:
  explicit KestraCalibrator(const Options& options) : ThermalSource(options, '\n') {}

 protected:
  static std::string nine(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+09.5f", v);
    return buf;
  }
  void answer(const std::string& line, Output& out) override {
    if (line.empty() || line[0] != '\x02') return;
    const std::string command = line.substr(1);
    double v = 0;
    if (command == "GT") out.write((vary ? "GT07 " : "GT00 ") + nine(processValue()) + "\r\n", kReplyDelayMs);
    else if (command == "PG") out.write("PG " + nine(setpoint()) + "\r\n", kReplyDelayMs);
    else if (command.starts_with("ST0") && instrumentNumber(command.substr(3), v)) {
      setSetpoint(v);
      out.write("ST0\r\n", kReplyDelayMs);
    }
  }
};

template <typename P>
ProfileFactory make() {
  return [](const std::string&, const Options& o) { return std::make_unique<P>(o); };
}

}  // namespace

std::vector<ProfileInfo> calibratorProfiles() {
  return {
      {{"Techne TU20xx", "Techne Tecal-F", "Techne Block", "Techne H-Block"},
       "T -> TB25.00; S+0030.50 / o+0030.50 sets; lag (options tau, time-scale)", make<TechneBlock>()},
      {{"Techne Tecal 700"}, "STX I/s/A0000000 ETX -> s=2500; STX S+hex ETX sets; lag", make<Tecal700>()},
      {{"Jofra ETC/CTC/ITC Calibration Block"}, "binary frames with CRC-16 and escapes; lag", make<JofraBlock>()},
      {{"ASL Bxxx Block"}, "L01S?* / L01M?* -> L01S250020*; L01S#02501* sets; lag", make<AslBlock>()},
      {{"Druck DBC Calibration Block"}, "*00SN?, *00OP?, *00OR? -> *00OP=25.000 LF CR; *00OP=SP; lag",
       make<DruckBlock>()},
      {{"Mensor CPC3000"}, "Setpt?, A? -> 25.000; Setpt SP; lag", make<MensorController>()},
      {{"Brenlow Kestra"}, "STX GT / PG -> GT00 +25.00000; STX ST0+30.50000 sets; lag", make<KestraCalibrator>()},
  };
}

}  // namespace vantrel::sim
