// Modbus RTU controllers, baths and blocks, and the EI-Bisynch answers of those that speak it.
// Each holds a set-point and a process value on the shared thermal lag (option tau, default 120 s).
//  Eurotherm PID:   input registers 0x8004/0x8005 set-point, 0x8002/0x8003 process value (floats;
//                   also at 0x58CA / 0x58C7); function 16 to 0x8004 or 0x58CA sets.
//  RKC-FB900:       holding 0x0003 set-point, 0x0000 process value, signed tenths; function 6 to
//                   0x002C sets; 0x0021 and 0x0022 take any value.
//  Accurate Thermal FTB: holding 0x1001 set-point, 0x1000 process value, unsigned tenths;
//                   function 6 to 0x1001 sets.
//  Brenlow Liquid Bath, M-Block, N-Block: as the Eurotherm at 0x8004 / 0x8002; the N-Block's
//                   indicator answers at address 2 (0x8002: the measuring sensor). The blocks also
//                   keep a serial number in holding 0x1000/0x1001, register 533 and the controller
//                   parameters p as floats at 0x8000 + 2p.
//  FFi2, FFi3:      every address of option addresses (default 1,2,3): registers 80 (the loop's
//                   set-point) and 82 (its process value) as floats, 38 and 40 as 32-bit whole
//                   pressures; function 16 to 0x8004 at address 1 sets.
//  Brenlow Advanced (Modbus TCP, served on a loopback port): function 3 reads eight holding
//                   registers of block 0x8400 (process value in the first two, set-point in the
//                   fifth and sixth) or of 0x8200 / 0x8208 / 0x8210 (channels 1 to 3, first two);
//                   function 16 to 0x8404 sets. Units 1 and 255 answer (option unit=255: only 255).
// With vary=1 the EI-Bisynch values have one decimal and a whole number ends with its point.
// Option protocol=bisynch makes the Eurotherm, RKC, bath and blocks answer EI-Bisynch instead:
// EOT 0011 SL|PV ENQ -> STX mnemonic value ETX BCC (unit 0022 is the N-Block's indicator);
// EOT 0011 STX SL value ETX BCC sets and is answered ACK (NAK when the check is wrong).
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "devices/modbus/ei_bisynch.h"
#include "devices/modbus/modbus_crc.h"
#include "devices/modbus/modbus_frames.h"
#include "devices/modbus/register_values.h"
#include "sim/core/thermal_lag.h"
#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

namespace mb = vantrel::modbus;
using mb::ValueKind;

constexpr std::int64_t kReplyDelayMs = 30;

struct SimMember {
  std::vector<std::string> names;
  ValueKind kind;
  std::vector<std::uint16_t> setpointRegisters;  // read and written
  std::vector<std::uint16_t> processRegisters;
  std::uint16_t writeOnly;   // a set-point register only written (RKC 0x002C), 0 for none
  bool bisynch;
  bool block;                // serial number, register 533, parameters
  int indicator;             // address of the indicator, 0 for none
  bool ffi;
};

const std::vector<SimMember>& simMembers() {
  static const std::vector<SimMember> all{
      {{"Eurotherm PID"}, ValueKind::Float, {0x8004, 0x58CA}, {0x8002, 0x58C7}, 0, true, false, 0, false},
      {{"RKC-FB900"}, ValueKind::Signed16Tenths, {0x0003}, {0x0000}, 0x002C, true, false, 0, false},
      {{"Accurate Thermal FTB"}, ValueKind::Unsigned16Tenths, {0x1001}, {0x1000}, 0, false, false, 0, false},
      {{"Brenlow Liquid Bath"}, ValueKind::Float, {0x8004}, {0x8002}, 0, true, false, 0, false},
      {{"Brenlow M-Block"}, ValueKind::Float, {0x8004}, {0x8002}, 0, true, true, 0, false},
      {{"Brenlow N-Block"}, ValueKind::Float, {0x8004}, {0x8002}, 0, true, true, 2, false},
      {{"FFi2", "FFi3"}, ValueKind::Float, {80}, {82}, 0, false, false, 0, true},
  };
  return all;
}

double optionNumber(const Options& o, const char* key, double fallback) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  char* end = nullptr;
  const double v = std::strtod(it->second.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v) && v > 0 ? v : fallback;
}

std::uint16_t u16(std::string_view s, std::size_t i) {
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(s[i]) << 8) | static_cast<std::uint8_t>(s[i + 1]));
}

class ModbusController final : public Profile {
 public:
  ModbusController(const SimMember& m, const Options& o) : m_(m), lag_(optionNumber(o, "tau", 120.0)) {
    auto p = o.find("protocol");
    bisynchMode_ = m.bisynch && p != o.end() && p->second == "bisynch";
    if (m.ffi) {
      auto a = o.find("addresses");
      std::string list = a == o.end() ? "1,2,3" : a->second;
      for (std::size_t pos = 0; pos <= list.size();) {
        const auto comma = list.find(',', pos);
        const int n = std::atoi(list.substr(pos, comma - pos).c_str());
        if (n >= 1 && n <= 247) addresses_.insert(n);
        if (comma == std::string::npos) break;
        pos = comma + 1;
      }
    } else {
      addresses_.insert(1);
      if (m.indicator) addresses_.insert(m.indicator);
    }
    for (int a : addresses_) {
      // Serial number 1234 5678 (the indicator 8765 4321) and a few controller parameters.
      auto& regs = registers_[a];
      regs[0x1000] = a == 1 ? 1234 : 8765;
      regs[0x1001] = a == 1 ? 5678 : 4321;
      const std::pair<int, float> params[] = {{563, 100.0f}, {562, 200.0f}, {67, 300.0f}, {6, 5.5f}, {8, 120.0f},
                                              {9, 30.0f},   {141, 0.25f}};
      for (const auto& [p, v] : params) putFloat(regs, static_cast<std::uint16_t>(0x8000 + 2 * p), v);
    }
  }

  void onTick(std::int64_t nowMs, Output&) override {
    start();
    lag_.advance(nowMs, env.timeScale);
  }
  std::optional<double> sourceTemperature() override {
    start();
    return lag_.processValue();
  }

  void onInput(std::string_view bytes, Output& out) override {
    start();
    pending_.append(bytes);
    if (pending_.size() > 4096) pending_.erase(0, pending_.size() - 512);
    if (bisynchMode_) serveBisynch(out);
    else serveModbus(out);
  }

 private:
  void start() { lag_.startAt(env.temperature); }

  double pv(int address) {
    std::normal_distribution<double> n(0.0, env.noise);
    return lag_.processValue() + 0.01 * (address - 1) + (env.noise > 0 ? n(env.rng) : 0.0);
  }

  static void putFloat(std::map<std::uint16_t, std::uint16_t>& regs, std::uint16_t reg, float v) {
    const std::string b = mb::floatRegisters(v);
    regs[reg] = u16(b, 0);
    regs[static_cast<std::uint16_t>(reg + 1)] = u16(b, 2);
  }
  void putValue(std::map<std::uint16_t, std::uint16_t>& regs, std::uint16_t reg, double v) {
    auto bytes = mb::encodeSetpoint(m_.kind, v);
    if (!bytes) return;
    regs[reg] = u16(*bytes, 0);
    if (bytes->size() == 4) regs[static_cast<std::uint16_t>(reg + 1)] = u16(*bytes, 2);
  }

  // The live values, written into the registers before each read.
  void refresh(int address) {
    auto& regs = registers_[address];
    if (m_.ffi) {
      putFloat(regs, 80, static_cast<float>(lag_.setpoint()));
      putFloat(regs, 82, static_cast<float>(pv(address)));
      const auto pressure = static_cast<std::int32_t>(std::lround(1000.0 * pv(address)));
      regs[38] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(pressure) >> 16);
      regs[39] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(pressure) & 0xFFFF);
      regs[40] = regs[38];
      regs[41] = regs[39];
      return;
    }
    for (auto r : m_.setpointRegisters) putValue(regs, r, lag_.setpoint());
    for (auto r : m_.processRegisters) putValue(regs, r, pv(address));
  }

  void takeWrite(int address, std::uint16_t first, std::string_view data) {
    auto& regs = registers_[address];
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) regs[static_cast<std::uint16_t>(first + i / 2)] = u16(data, i);
    if (address != 1) return;
    std::vector<std::uint16_t> targets = m_.setpointRegisters;
    if (m_.writeOnly) targets.push_back(m_.writeOnly);
    if (m_.ffi) targets = {0x8004};
    for (auto t : targets)
      if (t == first) {
        const auto kind = m_.ffi ? ValueKind::Float : m_.kind;
        if (auto v = mb::decodeValue(kind, data)) lag_.setSetpoint(*v);
      }
  }

  void serveModbus(Output& out) {
    while (pending_.size() >= 2) {
      const auto fn = static_cast<std::uint8_t>(pending_[1]);
      std::size_t length = 0;
      if (fn == 3 || fn == 4 || fn == 6) length = 8;
      else if (fn == 16) length = pending_.size() >= 7 ? 9 + static_cast<std::uint8_t>(pending_[6]) : 0;
      else {
        pending_.erase(0, 1);  // not the start of a request we know
        continue;
      }
      if (length == 0 || pending_.size() < length) return;
      const std::string frame = pending_.substr(0, length);
      if (!mb::crcMatches(frame)) {
        pending_.erase(0, 1);
        continue;
      }
      pending_.erase(0, length);
      answer(frame, out);
    }
  }

  void answer(const std::string& frame, Output& out) {
    const int address = static_cast<std::uint8_t>(frame[0]);
    if (!addresses_.count(address)) return;  // another instrument's request: silence
    const auto fn = static_cast<std::uint8_t>(frame[1]);
    const std::uint16_t first = u16(frame, 2);
    auto& regs = registers_[address];
    std::string pdu;
    if (fn == 3 || fn == 4) {
      const std::uint16_t count = u16(frame, 4);
      refresh(address);
      bool known = count > 0 && count <= 16;
      for (std::uint16_t i = 0; known && i < count; ++i) known = regs.count(static_cast<std::uint16_t>(first + i)) > 0;
      if (!known) {
        pdu = {static_cast<char>(fn | 0x80), 0x02};  // illegal data address
      } else {
        pdu = {static_cast<char>(fn), static_cast<char>(2 * count)};
        for (std::uint16_t i = 0; i < count; ++i) pdu += mb::u16Bytes(regs[static_cast<std::uint16_t>(first + i)]);
      }
    } else if (fn == 6) {
      takeWrite(address, first, std::string_view(frame).substr(4, 2));
      pdu = frame.substr(1, 5);
    } else {
      takeWrite(address, first, std::string_view(frame).substr(7, static_cast<std::uint8_t>(frame[6])));
      pdu = frame.substr(1, 5);
    }
    out.write(mb::rtuFrame(static_cast<std::uint8_t>(address), pdu), kReplyDelayMs);
  }

  void serveBisynch(Output& out) {
    while (!pending_.empty()) {
      const auto eot = pending_.find(bisynch::kEot);
      if (eot == std::string::npos) {
        pending_.clear();
        return;
      }
      pending_.erase(0, eot);
      if (pending_.size() < 6) return;
      const std::string digits = pending_.substr(1, 4);
      if (pending_[5] == bisynch::kStx) {
        const auto etx = pending_.find(bisynch::kEtx, 6);
        if (etx == std::string::npos || etx + 1 >= pending_.size()) return;
        const std::string body = pending_.substr(6, etx - 5);  // mnemonic .. ETX
        const bool good = static_cast<std::uint8_t>(pending_[etx + 1]) == bisynch::bcc(body);
        pending_.erase(0, etx + 2);
        char* end = nullptr;
        const std::string value = body.substr(2, body.size() - 3);
        const double v = std::strtod(value.c_str(), &end);
        const bool number = good && body.starts_with("SL") && !value.empty() && end && *end == '\0';
        if (number) lag_.setSetpoint(v);
        out.write(std::string(1, number ? bisynch::kAck : bisynch::kNak), kReplyDelayMs);
        continue;
      }
      const auto enq = pending_.find(bisynch::kEnq, 5);
      if (enq == std::string::npos) return;
      const std::string mnemonic = pending_.substr(5, enq - 5);
      pending_.erase(0, enq + 1);
      const int unit = digits == "0011" ? 1 : digits == "0022" ? 2 : 0;
      if (!unit || !addresses_.count(unit) || (mnemonic != "SL" && mnemonic != "PV")) {
        out.write(std::string(1, bisynch::kEot), kReplyDelayMs);
        continue;
      }
      const double v = mnemonic == "SL" ? lag_.setpoint() : pv(unit);
      // vary=1: one decimal, and a whole number ends with its point ("25."), as EI-Bisynch allows.
      std::string text = vary ? fixed(v, 1) : fixed(v, 2);
      if (vary && text.ends_with(".0")) text.pop_back();
      const std::string body = mnemonic + text + bisynch::kEtx;
      out.write(std::string(1, bisynch::kStx) + body + static_cast<char>(bisynch::bcc(body)), kReplyDelayMs);
    }
  }

  const SimMember& m_;
  ThermalLag lag_;
  bool bisynchMode_ = false;
  std::set<int> addresses_;
  std::map<int, std::map<std::uint16_t, std::uint16_t>> registers_;
  std::string pending_;
};


class AdvancedBlock final : public Profile {
 public:
  explicit AdvancedBlock(const Options& o) : lag_(optionNumber(o, "tau", 120.0)) {
    auto u = o.find("unit");
    onlyFF_ = u != o.end() && u->second == "255";
  }
  void onTick(std::int64_t nowMs, Output&) override {
    lag_.startAt(env.temperature);
    lag_.advance(nowMs, env.timeScale);
  }
  std::optional<double> sourceTemperature() override {
    lag_.startAt(env.temperature);
    return lag_.processValue();
  }
  void onInput(std::string_view bytes, Output& out) override {
    lag_.startAt(env.temperature);
    pending_.append(bytes);
    while (pending_.size() >= 6) {
      const std::size_t length = 6 + u16(pending_, 4);
      if (length < 8 || length > mb::kMaxTcpFrame || u16(pending_, 2) != 0) {
        pending_.clear();  // not Modbus TCP: a real server drops the connection's garbage
        return;
      }
      if (pending_.size() < length) return;
      const std::string frame = pending_.substr(0, length);
      pending_.erase(0, length);
      answer(frame, out);
    }
  }

 private:
  double reading(int channel) {
    std::normal_distribution<double> n(0.0, env.noise);
    return lag_.processValue() + 0.01 * channel + (env.noise > 0 ? n(env.rng) : 0.0);
  }
  void answer(const std::string& frame, Output& out) {
    const auto unit = static_cast<std::uint8_t>(frame[6]);
    if (unit != 255 && (onlyFF_ || unit != 1)) return;
    const std::string_view pdu = std::string_view(frame).substr(7);
    const auto fn = static_cast<std::uint8_t>(pdu[0]);
    std::string reply;
    if (fn == 3 && pdu.size() == 5 && u16(pdu, 3) == 8) {
      const std::uint16_t first = u16(pdu, 1);
      std::string regs;
      if (first == 0x8400) regs = mb::floatRegisters(static_cast<float>(reading(0))) + std::string(4, '\0') +
                                  mb::floatRegisters(static_cast<float>(lag_.setpoint())) + std::string(4, '\0');
      else if (first == 0x8200 || first == 0x8208 || first == 0x8210)
        regs = mb::floatRegisters(static_cast<float>(reading(1 + (first - 0x8200) / 8))) + std::string(12, '\0');
      if (regs.empty()) reply = {static_cast<char>(0x83), 0x02};
      else reply = std::string{3, 16} + regs;
    } else if (fn == 16 && pdu.size() == 10 && u16(pdu, 1) == 0x8404 && u16(pdu, 3) == 2) {
      if (auto v = mb::decodeValue(ValueKind::Float, pdu.substr(6))) lag_.setSetpoint(*v);
      reply = std::string(pdu.substr(0, 5));
    } else {
      reply = {static_cast<char>(fn | 0x80), 0x01};
    }
    out.write(mb::tcpFrame(u16(frame, 0), unit, reply), kReplyDelayMs);
  }

  ThermalLag lag_;
  bool onlyFF_ = false;
  std::string pending_;
};

}  // namespace

std::vector<ProfileInfo> modbusProfiles() {
  std::vector<ProfileInfo> list;
  for (const SimMember& m : simMembers())
    list.push_back({m.names,
                    std::string("Modbus RTU") + (m.bisynch ? " (option protocol=bisynch: EI-Bisynch)" : "") +
                        (m.ffi ? "; option addresses=1,2,3" : "") + "; lag (option tau)",
                    [&m](const std::string&, const Options& o) { return std::make_unique<ModbusController>(m, o); }});
  list.push_back({{"Brenlow Advanced"}, "Modbus TCP block (NAME@tcp:PORT); option unit=255; lag (option tau)",
                  [](const std::string&, const Options& o) { return std::make_unique<AdvancedBlock>(o); }});
  return list;
}

}  // namespace vantrel::sim
