// Temperature sources: the Hart dry-wells, furnace, 7012 bath and surface-probe calibrator, and
// the Julabo, Lauda and Haake baths, on the thermal model of thermal_source.h. The set-point
// starts at the starting temperature ("temp"). Commands end with CR.
//  Hart:   "s" -> "set:   25.00 C" CR LF; "t" -> "t:   24.98 C" CR LF; "s=30.5" sets, no reply;
//          "CALC1:DATA?" -> "24.991" CR LF (reference probe); "CALC2:DATA?" -> "calc2:  24.995 C".
//  Julabo: "in_pv_00" / "in_sp_00" -> "24.98" CR LF; "out_sp_00 30.5" sets; "out_mode_01 0" and
//          "out_mode_05 1" are taken. The out_ commands are acknowledged with an empty line
//          (option ack=0: not at all, so the program's 10 s time-out moves the cycle on).
//  Lauda:  "IN_SP_00" / "IN_PV_00" -> "025.00" CR LF; "OUT_SP_00_30.5" sets and answers "OK".
//  Haake:  "F1" / "S" -> "+025.00 C$" CR (value, unit, status); "S  03050" sets 30.50, no reply.
// A set-point the instrument cannot read (a comma, letters) is ignored, as a real one would.
// With vary=1 (forms the protocols leave open): the Hart names its values otherwise ("SP: 25.00 C",
// "PV: 24.98 C"), the Julabo and the Mensor sign them, the Lauda and the Haake do not pad them
// with zeros.
#include <cmath>
#include <cstdlib>

#include "sim/profiles/families.h"
#include "sim/profiles/thermal_source.h"

namespace vantrel::sim {

namespace {

constexpr std::int64_t kReplyDelayMs = 50;

class HartSource final : public ThermalSource {
 public:
  using ThermalSource::ThermalSource;

 protected:
  void answer(const std::string& command, Output& out) override {
    double v = 0;
    if (command == "s") out.write((vary ? "SP: " : "set:   ") + fixed(setpoint(), 2) + " C\r\n", kReplyDelayMs);
    else if (command == "t") out.write((vary ? "PV: " : "t:   ") + fixed(processValue(), 2) + " C\r\n", kReplyDelayMs);
    else if (command == "CALC1:DATA?") out.write(fixed(processValue() - 0.009, 3) + "\r\n", kReplyDelayMs);
    else if (command == "CALC2:DATA?") out.write("calc2:  " + fixed(processValue() - 0.005, 3) + " C\r\n", kReplyDelayMs);
    else if (command.starts_with("s=") && instrumentNumber(command.substr(2), v)) setSetpoint(v);
  }
};

class JulaboBath final : public ThermalSource {
 public:
  explicit JulaboBath(const Options& options) : ThermalSource(options) {
    auto it = options.find("ack");
    ack_ = it == options.end() || it->second != "0";
  }

 protected:
  void answer(const std::string& command, Output& out) override {
    double v = 0;
    if (command == "in_pv_00") {
      out.write(signedIfVaried(processValue()) + "\r\n", kReplyDelayMs);
    } else if (command == "in_sp_00") {
      out.write(signedIfVaried(setpoint()) + "\r\n", kReplyDelayMs);
    } else if (command.starts_with("out_")) {
      if (command.starts_with("out_sp_00 ") && instrumentNumber(command.substr(10), v)) setSetpoint(v);
      if (ack_) out.write("\r\n", kReplyDelayMs);
    }
  }

 private:
  std::string signedIfVaried(double v) const { return (vary && v >= 0 ? "+" : "") + fixed(v, 2); }
  bool ack_ = true;
};

class LaudaBath final : public ThermalSource {
 public:
  using ThermalSource::ThermalSource;

 protected:
  std::string padded(double v) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, vary ? "%.2f" : "%06.2f", v);
    return buf;
  }
  void answer(const std::string& command, Output& out) override {
    double v = 0;
    if (command == "IN_SP_00") out.write(padded(setpoint()) + "\r\n", kReplyDelayMs);
    else if (command == "IN_PV_00") out.write(padded(processValue()) + "\r\n", kReplyDelayMs);
    else if (command.starts_with("OUT_SP_00_") && instrumentNumber(command.substr(10), v)) {
      setSetpoint(v);
      out.write("OK\r\n", kReplyDelayMs);
    }
  }
};

class HaakeBath final : public ThermalSource {
 public:
  using ThermalSource::ThermalSource;

 protected:
  std::string reply(double v) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, vary ? "%.2f" : "%+07.2f", v);
    return std::string(buf) + " C$\r";
  }
  void answer(const std::string& command, Output& out) override {
    if (command == "F1") {
      out.write(reply(processValue()), kReplyDelayMs);
    } else if (command == "S") {
      out.write(reply(setpoint()), kReplyDelayMs);
    } else if (command.starts_with("S  ") && command.size() == 8) {
      double v = 0;
      if (instrumentNumber(command.substr(3), v) && v == std::floor(v)) setSetpoint(v / 100.0);
    }
  }
};

template <typename P>
ProfileFactory make() {
  return [](const std::string&, const Options& o) { return std::make_unique<P>(o); };
}

}  // namespace

std::vector<ProfileInfo> sourceProfiles() {
  return {
      {{"Hart Dry-Well Calibrator", "Fluke 9142P Well", "Fluke Compact Bath", "Fluke Micro Bath", "Hart Furnace",
        "Hart 7012 Calibration Bath", "Hart Surface Probe Calibrator"},
       "s, t, s=SP, CALC1:DATA?, CALC2:DATA?; process value lags the set-point (options tau=S, time-scale=X)",
       make<HartSource>()},
      {{"Julabo Calibration Bath"}, "in_pv_00, in_sp_00, out_sp_00 SP, out_mode_nn; lag (options tau, ack=0)",
       make<JulaboBath>()},
      {{"Lauda Ecoline Staredition"}, "IN_SP_00, IN_PV_00 -> 025.00; OUT_SP_00_SP; lag (option tau)",
       make<LaudaBath>()},
      {{"Haake B7 Liquid Bath"}, "F1, S -> +025.00 C$ CR; S  02500 sets 25.00; lag (option tau)", make<HaakeBath>()},
  };
}

}  // namespace vantrel::sim
